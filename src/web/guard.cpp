#include "web/guard.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cctype>

namespace oddsmill::web {

namespace {

    bool EqualNoCase(std::string_view a, std::string_view b)
    {
        return a.size() == b.size()
            && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                   return std::tolower(uint8_t(x)) == std::tolower(uint8_t(y));
               });
    }

    bool IsIpLiteral(std::string_view name, int family)
    {
        if (name.empty() || name.size() >= 64)
            return false;
        const std::string text(name);
        unsigned char address[16];
        return inet_pton(family, text.c_str(), address) == 1;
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
            name = header.substr(1, close - 1);
            rest = header.substr(close + 1);
            bracketed = true;
        } else {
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

bool HostAllowed(std::string_view hostHeader, std::string_view configuredHost, int port)
{
    std::string_view name;
    int headerPort = 0;
    bool bracketed = false;
    if (!SplitHost(hostHeader, name, headerPort, bracketed) || headerPort != port)
        return false;
    if (bracketed)
        return IsIpLiteral(name, AF_INET6);
    return IsIpLiteral(name, AF_INET) || EqualNoCase(name, "localhost")
        || EqualNoCase(name, configuredHost);
}

bool SameOrigin(std::string_view origin, std::string_view secFetchSite, std::string_view hostHeader)
{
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
    return host == "localhost" || host == "::1" || host == "[::1]"
        || (host.substr(0, 4) == "127." && IsIpLiteral(host, AF_INET));
}

} // namespace oddsmill::web
