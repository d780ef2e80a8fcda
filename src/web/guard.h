// The checks every request passes before it reaches a session: the Host header must name
// this server (no DNS rebinding), and a browser request must come from the page itself.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace oddsmill::web {

// True when `hostHeader` ("127.0.0.1:8080", "localhost:8080", "[::1]:8080") names this
// server: the served port (80 when it has none) and one of its names, which are the
// configured host, the IP literals in `addresses` (where it listens: the bound address, or
// for a wildcard bind every address of this machine) and, when it listens on loopback,
// localhost, 127.0.0.1 and [::1]. Any other name could be a rebound DNS name, and any other
// address is not this server's.
bool HostAllowed(std::string_view hostHeader, std::string_view configuredHost, int port,
    const std::vector<std::string>& addresses);

// The addresses of this machine's network interfaces, as text ("127.0.0.1", "::1").
std::vector<std::string> InterfaceAddresses();

// True for the hosts that bind every address ("0.0.0.0", "::", or none given).
bool IsWildcard(std::string_view host);

// True when a request with these headers (empty when absent) is not cross-site: an Origin
// must be the page's own ("http://" + Host), and Sec-Fetch-Site, when a browser sends it,
// must say "same-origin" or "none".
bool SameOrigin(
    std::string_view origin, std::string_view secFetchSite, std::string_view hostHeader);

// True for the addresses that only this machine reaches.
bool IsLoopback(std::string_view host);

} // namespace oddsmill::web
