/*
 * Decides from header text alone whether a request names this server and comes from its own page.
 * HostAllowed splits the Host header into name and port, then compares IP literals in binary form
 * and other names as text, without any name lookup. InterfaceAddresses yields addresses in the
 * form HostAllowed takes as its list. SameOrigin measures the Origin against the Host header, so
 * its answer means little unless HostAllowed has accepted that Host.
 */
#include "web/guard.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <optional>

namespace oddsmill::web {

namespace {

    bool EqualNoCase(std::string_view a, std::string_view b)
    {
        return a.size() == b.size()
            && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                   // The cast is needed because tolower is undefined for the negative values a
                   // signed char gives for bytes from 0x80 on.
                   return std::tolower(uint8_t(x)) == std::tolower(uint8_t(y));
               });
    }

    // An IP address in binary form, so that two spellings of one address compare equal.
    struct IpAddress {
        int family = 0;
        // An IPv4 address fills only the first four bytes; the others stay zero, so comparing the
        // whole array is still exact.
        std::array<unsigned char, 16> bytes {};
        bool operator==(const IpAddress&) const = default;
    };

    std::optional<IpAddress> ParseIp(std::string_view name, int family)
    {
        if (name.empty() || name.size() >= 64)
            return std::nullopt;
        // inet_pton reads up to a terminating NUL, which a view does not promise, hence the copy.
        const std::string text(name);
        IpAddress address;
        address.family = family;
        if (inet_pton(family, text.c_str(), address.bytes.data()) != 1)
            return std::nullopt;
        return address;
    }

    bool IsIpLiteral(std::string_view name, int family)
    {
        return ParseIp(name, family).has_value();
    }

    std::optional<IpAddress> ParseAnyIp(std::string_view name)
    {
        if (auto v4 = ParseIp(name, AF_INET))
            return v4;
        return ParseIp(name, AF_INET6);
    }

    // Splits "name:port" or "[v6]:port"; false when the text is not of that shape.
    bool SplitHost(std::string_view header, std::string_view& name, int& port, bool& bracketed)
    {
        std::string_view rest;
        bracketed = false;
        if (!header.empty() && header.front() == '[') {
            const size_t close = header.find(']');
            if (close == std::string_view::npos)
                return false;
            // For "[::1]:8080" the bracket closes at index 4, which leaves the name "::1" and the
            // rest ":8080".
            name = header.substr(1, close - 1);
            rest = header.substr(close + 1);
            bracketed = true;
        } else {
            // The first colon splits, so IPv6 without brackets fails: "::1" gives an empty name,
            // and "fe80::1" a port that starts with a colon.
            const size_t colon = header.find(':');
            name = header.substr(0, colon);
            rest = colon == std::string_view::npos ? std::string_view() : header.substr(colon);
        }
        if (name.empty())
            return false;
        if (rest.empty()) {
            port = 80;
            return true;
        }
        // The size includes the colon, so one to five digits are allowed and the port stays at
        // 99999 or less, well within int.
        if (rest.front() != ':' || rest.size() < 2 || rest.size() > 6)
            return false;
        port = 0;
        for (const char c : rest.substr(1)) {
            if (c < '0' || c > '9')
                return false;
            port = port * 10 + (c - '0');
        }
        return true;
    }

} // namespace

bool HostAllowed(std::string_view hostHeader, std::string_view configuredHost, int port,
    const std::vector<std::string>& addresses)
{
    std::string_view name;
    int headerPort = 0;
    bool bracketed = false;
    if (!SplitHost(hostHeader, name, headerPort, bracketed) || headerPort != port)
        return false;
    const bool loopback = IsLoopback(configuredHost)
        || std::any_of(addresses.begin(), addresses.end(),
            [](const std::string& address) { return IsLoopback(address); });
    const std::optional<IpAddress> literal
        = bracketed ? ParseIp(name, AF_INET6) : ParseIp(name, AF_INET);
    // A literal is never compared with configuredHost. Apart from the loopback pair, it must be in
    // the address list, where an entry that is no IP parses to nullopt and so cannot match.
    if (literal) {
        if (loopback
            && (*literal == ParseIp("127.0.0.1", AF_INET) || *literal == ParseIp("::1", AF_INET6)))
            return true;
        return std::any_of(addresses.begin(), addresses.end(),
            [&](const std::string& address) { return ParseAnyIp(address) == literal; });
    }
    if (bracketed)
        return false;
    return EqualNoCase(name, configuredHost) || (loopback && EqualNoCase(name, "localhost"));
}

std::vector<std::string> InterfaceAddresses()
{
    std::vector<std::string> addresses;
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0)
        return addresses;
    for (const ifaddrs* entry = interfaces; entry != nullptr; entry = entry->ifa_next) {
        // getifaddrs also lists interfaces without an address, and these have a null pointer here.
        if (entry->ifa_addr == nullptr)
            continue;
        char text[INET6_ADDRSTRLEN] = "";
        const int family = entry->ifa_addr->sa_family;
        if (family == AF_INET)
            inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr,
                text, sizeof(text));
        else if (family == AF_INET6)
            inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(entry->ifa_addr)->sin6_addr,
                text, sizeof(text));
        // Other address families leave the text empty and add nothing.
        if (text[0] != '\0')
            addresses.emplace_back(text);
    }
    freeifaddrs(interfaces);
    return addresses;
}

bool IsWildcard(std::string_view host) { return host.empty() || host == "0.0.0.0" || host == "::"; }

bool SameOrigin(std::string_view origin, std::string_view secFetchSite, std::string_view hostHeader)
{
    // An absent header passes, since not every client sends it; "none" is what a browser sends
    // when the user opens the address directly.
    if (!secFetchSite.empty() && secFetchSite != "same-origin" && secFetchSite != "none")
        return false;
    if (origin.empty())
        return true;
    constexpr std::string_view kScheme = "http://";
    return origin.size() > kScheme.size() && origin.substr(0, kScheme.size()) == kScheme
        && EqualNoCase(origin.substr(kScheme.size()), hostHeader);
}

bool IsLoopback(std::string_view host)
{
    // The prefix alone is not enough: "127.example.com" starts the same way but is a DNS name, so
    // the whole text must parse as IPv4.
    return host == "localhost" || host == "::1" || host == "[::1]"
        || (host.substr(0, 4) == "127." && IsIpLiteral(host, AF_INET));
}

} // namespace oddsmill::web
