// The checks every request passes before it reaches a session: the Host header must name
// this server (no DNS rebinding), and a browser request must come from the page itself.
#pragma once

#include <string>
#include <string_view>

namespace oddsmill::web {

// True when `hostHeader` ("127.0.0.1:8080", "localhost:8080", "[::1]:8080") names a host
// that cannot be a rebound DNS name (an IP literal, "localhost" or the configured host) and
// carries the served port (80 when it has none).
bool HostAllowed(std::string_view hostHeader, std::string_view configuredHost, int port);

// True when a request with these headers (empty when absent) is not cross-site: an Origin
// must be the page's own ("http://" + Host), and Sec-Fetch-Site, when a browser sends it,
// must say "same-origin" or "none".
bool SameOrigin(
    std::string_view origin, std::string_view secFetchSite, std::string_view hostHeader);

// True for the addresses that only this machine reaches.
bool IsLoopback(std::string_view host);

} // namespace oddsmill::web
