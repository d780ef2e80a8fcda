/*
 * Cuts HTTP requests out of a byte stream with a state machine that Read drives. From Head the
 * phase goes to Done directly, through Body, or through rounds of ChunkSize, ChunkData and
 * ChunkEnd followed by Trailers; ParseHead and its helpers fill request_ and choose the way.
 * Unconsumed bytes are not kept here, so the caller must pass them again with the new ones
 * appended. A refusal ends reading, while Done lasts until TakeRequest resets the reader.
 */
#include "web/http_request.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

namespace oddsmill::web {

namespace {

    constexpr size_t kMaxRequestLine = 8 << 10;
    constexpr size_t kMaxHeaders = 100;
    constexpr size_t kMaxChunkLine = 1024; // a chunk's size with its extensions

    // Only ASCII letters change, whatever the locale, so header names compare the same everywhere.
    char Lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

    std::string LowerText(std::string_view text)
    {
        std::string lower(text);
        std::transform(lower.begin(), lower.end(), lower.begin(), Lower);
        return lower;
    }

    bool EqualNoCase(std::string_view a, std::string_view b)
    {
        return a.size() == b.size()
            && std::equal(
                a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
    }

    // The characters of a method or a header name.
    bool IsTokenChar(char c)
    {
        if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
            return true;
        // Blanks and the colon are not in the set, so a header written "Host : x" fails the token
        // test instead of being read as Host.
        return std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
    }

    bool IsToken(std::string_view text)
    {
        return !text.empty() && std::all_of(text.begin(), text.end(), IsTokenChar);
    }

    bool IsBlank(char c) { return c == ' ' || c == '\t'; }

    // A header value's characters: visible, blanks and bytes of UTF-8 or Latin-1 text; no
    // control characters (CR, LF and NUL among them).
    bool IsValueChar(char c)
    {
        // Without the cast, bytes from 0x80 on could be negative and would fail the test against
        // 0x20.
        const auto byte = uint8_t(c);
        return byte == '\t' || (byte >= 0x20 && byte != 0x7F);
    }

    std::string_view Trim(std::string_view text)
    {
        while (!text.empty() && IsBlank(text.front()))
            text.remove_prefix(1);
        while (!text.empty() && IsBlank(text.back()))
            text.remove_suffix(1);
        return text;
    }

    // A line without its terminator; a client may end lines with CRLF or a bare LF.
    std::string_view WithoutCr(std::string_view line)
    {
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        return line;
    }

    int HexValue(char c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        c = Lower(c);
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        // Callers test the sign: a negative value ends the digits of a chunk size and refuses a
        // percent escape.
        return -1;
    }

    bool DecodePath(std::string_view raw, std::string& path)
    {
        path.clear();
        for (size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] != '%') {
                path += raw[i];
                continue;
            }
            // Two characters must follow the percent sign: "%4" has size 2, and 0 + 2 >= 2 refuses
            // it, while "%41" passes and gives 4 * 16 + 1 = 65, "A".
            if (i + 2 >= raw.size())
                return false;
            const int high = HexValue(raw[i + 1]);
            const int low = HexValue(raw[i + 2]);
            // "%00" is refused as well, so the decoded path holds no NUL that would cut it short
            // as a C string.
            if (high < 0 || low < 0 || (high == 0 && low == 0))
                return false;
            path += char(high * 16 + low);
            // With the loop's own step this passes the whole escape. The result is not decoded
            // again: "%2541" becomes "%41".
            i += 2;
        }
        return true;
    }

} // namespace

std::string_view HttpRequest::Header(std::string_view name) const
{
    // The view points into this request's header and lasts only as long as that string. An empty
    // result does not tell a missing header from an empty one.
    for (const HttpHeader& header : headers)
        if (EqualNoCase(header.name, name))
            return header.value;
    return {};
}

RequestReader::RequestReader(const ReaderLimits& limits)
    : limits_(limits)
{
}

RequestReader::Status RequestReader::Refuse(int status, std::string message)
{
    // The phase is kept, so a later Read returns Refused at once and consumes nothing.
    phase_ = Phase::Refused;
    refusalStatus_ = status;
    refusalMessage_ = std::move(message);
    return Status::Refused;
}

RequestReader::Status RequestReader::Read(std::string_view data, size_t& consumed)
{
    consumed = 0;
    // Each pass handles one phase and then returns, consumes bytes or moves to another phase, so
    // the loop cannot stall. A request that is wholly in the data completes in one call.
    for (;;) {
        const std::string_view rest = data.substr(consumed);
        switch (phase_) {
        case Phase::Head: {
            // Blank lines before a request are ignored (some clients end a body with one).
            if (scanned_ == 0) {
                size_t blank = 0;
                // A CR whose LF has not arrived yet stops this loop and stays unconsumed, so the
                // next Read can judge the pair.
                while (blank < rest.size()) {
                    if (rest[blank] == '\n')
                        blank += 1;
                    else if (rest.substr(blank, 2) == "\r\n")
                        blank += 2;
                    else
                        break;
                }
                if (blank > 0) {
                    consumed += blank;
                    continue;
                }
            }
            // The head ends at the first empty line; `scanned_` is where the line not yet
            // seen whole begins, so a head that arrives in drips is searched once.
            const size_t maxLine = std::min(kMaxRequestLine, limits_.maxHeadBytes);
            // The offset counts from the start of the head. It stays right between calls because
            // no byte of an unfinished head is consumed.
            size_t lineStart = scanned_;
            for (;;) {
                const size_t end = rest.find('\n', lineStart);
                // Taking the smaller value covers a line still without its end: find gives npos,
                // and the bytes received so far are measured instead. Only the request line starts
                // at 0, so header lines are not held to this limit.
                if (lineStart == 0 && std::min(end, rest.size()) > maxLine)
                    return Refuse(414, "request address too long");
                if (end == std::string_view::npos) {
                    // The start of the unfinished line is kept, not the end of the data, so that
                    // the line is later tested for emptiness as a whole.
                    scanned_ = lineStart;
                    if (rest.size() > limits_.maxHeadBytes)
                        return Refuse(431, "request headers too large");
                    return Status::NeedMore;
                }
                // A head that arrives complete does not pass the size test above, so it is
                // measured here, its blank line included.
                if (end + 1 > limits_.maxHeadBytes)
                    return Refuse(431, "request headers too large");
                if (WithoutCr(rest.substr(lineStart, end - lineStart)).empty()) {
                    scanned_ = 0;
                    consumed += end + 1;
                    // ParseHead gets the lines before the blank one and sets the next phase. The
                    // break leaves only the inner loop, and the outer one goes on with the body in
                    // the same call.
                    if (ParseHead(rest.substr(0, lineStart)) == Status::Refused)
                        return Status::Refused;
                    break;
                }
                lineStart = end + 1;
            }
            continue;
        }
        case Phase::Body:
        case Phase::ChunkData: {
            // remaining_ holds the rest of the Content-Length or of the current chunk. What lies
            // beyond it stays unconsumed for the next phase or request.
            const size_t take = std::min(remaining_, rest.size());
            request_.body.append(rest.substr(0, take));
            consumed += take;
            remaining_ -= take;
            if (remaining_ > 0)
                return Status::NeedMore;
            phase_ = phase_ == Phase::Body ? Phase::Done : Phase::ChunkEnd;
            continue;
        }
        case Phase::ChunkSize: {
            const size_t end = rest.find('\n');
            if (end == std::string_view::npos) {
                // A size line that never ends is given up here; otherwise the caller would have to
                // hold ever more unconsumed bytes.
                if (rest.size() > kMaxChunkLine)
                    return Refuse(400, "malformed chunked body");
                return Status::NeedMore;
            }
            if (ParseChunkSize(WithoutCr(rest.substr(0, end))) == Status::Refused)
                return Status::Refused;
            consumed += end + 1;
            continue;
        }
        case Phase::ChunkEnd: {
            // The first byte tells which line end to expect. With no data, or only a CR, the size
            // is 2 and the reader waits for more.
            const size_t size = rest.substr(0, 1) == "\n" ? 1 : 2;
            if (rest.size() < size)
                return Status::NeedMore;
            if (rest.substr(0, size) != (size == 1 ? "\n" : "\r\n"))
                return Refuse(400, "malformed chunked body");
            consumed += size;
            phase_ = Phase::ChunkSize;
            continue;
        }
        case Phase::Trailers: {
            const size_t end = rest.find('\n');
            if (end == std::string_view::npos) {
                // The unfinished line is counted for this test but not added to trailerBytes_,
                // because the same bytes come again in the next Read.
                if (trailerBytes_ + rest.size() > limits_.maxHeadBytes)
                    return Refuse(431, "request headers too large");
                return Status::NeedMore;
            }
            trailerBytes_ += end + 1;
            if (trailerBytes_ > limits_.maxHeadBytes)
                return Refuse(431, "request headers too large");
            const std::string_view line = WithoutCr(rest.substr(0, end));
            consumed += end + 1;
            // This empty line closes the chunked body. Without trailers it directly follows the
            // line of the zero chunk.
            if (line.empty()) {
                phase_ = Phase::Done;
                continue;
            }
            // Trailer fields carry nothing this server reads, but they must be fields.
            const size_t colon = line.find(':');
            if (colon == std::string_view::npos || !IsToken(line.substr(0, colon)))
                return Refuse(400, "malformed chunked body");
            continue;
        }
        // Bytes after the request are left alone, since they may start the next one. Further calls
        // repeat Complete until TakeRequest is called.
        case Phase::Done:
            return Status::Complete;
        case Phase::Refused:
            return Status::Refused;
        }
    }
}

RequestReader::Status RequestReader::ParseHead(std::string_view head)
{
    const size_t firstEnd = head.find('\n');
    const std::string_view requestLine = WithoutCr(head.substr(0, firstEnd));
    const size_t space1 = requestLine.find(' ');
    const size_t space2
        = space1 == std::string_view::npos ? space1 : requestLine.find(' ', space1 + 1);
    // Exactly two spaces are allowed, so "GET  / HTTP/1.1" with a doubled space is refused instead
    // of giving an empty target.
    if (space2 == std::string_view::npos
        || requestLine.find(' ', space2 + 1) != std::string_view::npos)
        return Refuse(400, "malformed request line");
    const std::string_view method = requestLine.substr(0, space1);
    const std::string_view target = requestLine.substr(space1 + 1, space2 - space1 - 1);
    const std::string_view version = requestLine.substr(space2 + 1);
    // Requiring a leading slash also refuses full URLs and "*" as targets. Bytes outside visible
    // ASCII must arrive percent-escaped.
    if (!IsToken(method) || target.empty() || target.front() != '/'
        || !std::all_of(target.begin(), target.end(), [](char c) { return c > 0x20 && c < 0x7F; }))
        return Refuse(400, "malformed request line");
    if (version == "HTTP/1.1" || version == "HTTP/1.0") {
        // A well-formed but different version such as "HTTP/2.0" gets 505 below, while "HTTP/2"
        // lacks the expected shape and gets 400.
        request_.minorVersion = version.back() - '0';
    } else if (version.size() == 8 && version.substr(0, 5) == "HTTP/" && version[6] == '.'
        && std::isdigit(uint8_t(version[5])) && std::isdigit(uint8_t(version[7]))) {
        return Refuse(505, "only HTTP/1.0 and HTTP/1.1 are served");
    } else {
        return Refuse(400, "malformed request line");
    }
    // The views point into the caller's buffer, so the request takes copies that outlive it.
    request_.method = method;
    request_.target = target;
    // The query is cut off before decoding, so an escaped question mark stays in the path:
    // "/a%3Fb?x=1" gives "/a?b".
    if (!DecodePath(target.substr(0, target.find('?')), request_.path))
        return Refuse(400, "malformed request address");

    size_t lineStart = firstEnd == std::string_view::npos ? head.size() : firstEnd + 1;
    while (lineStart < head.size()) {
        size_t end = head.find('\n', lineStart);
        if (end == std::string_view::npos)
            end = head.size();
        if (ParseHeaderLine(WithoutCr(head.substr(lineStart, end - lineStart))) == Status::Refused)
            return Status::Refused;
        lineStart = end + 1;
    }
    return ParseFraming();
}

RequestReader::Status RequestReader::ParseHeaderLine(std::string_view line)
{
    // A line that continues the one before (obsolete folding) is refused rather than
    // guessed at.
    if (line.empty() || IsBlank(line.front()))
        return Refuse(400, "malformed header line");
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos || !IsToken(line.substr(0, colon)))
        return Refuse(400, "malformed header line");
    const std::string_view value = Trim(line.substr(colon + 1));
    if (!std::all_of(value.begin(), value.end(), IsValueChar))
        return Refuse(400, "malformed header line");
    if (request_.headers.size() == kMaxHeaders)
        return Refuse(431, "request headers too large");
    // ParseFraming compares names with ==, which works only because they are stored in lower case.
    request_.headers.push_back({ LowerText(line.substr(0, colon)), std::string(value) });
    // For the parsing helpers NeedMore just means "not refused"; their callers test for nothing
    // else.
    return Status::NeedMore;
}

// What the headers say about the body and the connection. The body's framing must be
// unambiguous: a second Content-Length, a list of lengths, or a length beside a transfer
// coding is refused, never resolved by picking one.
RequestReader::Status RequestReader::ParseFraming()
{
    int hosts = 0;
    int lengths = 0;
    std::string_view length;
    std::string codings;
    // HTTP/1.1 keeps the connection unless told otherwise, HTTP/1.0 closes it unless the client
    // asks for keep-alive.
    request_.keepAlive = request_.minorVersion == 1;
    bool close = false;
    std::string_view expect;
    for (const HttpHeader& header : request_.headers) {
        if (header.name == "host") {
            ++hosts;
        } else if (header.name == "content-length") {
            ++lengths;
            length = header.value;
        } else if (header.name == "transfer-encoding") {
            // Repeated fields are joined as one list, so "gzip" and "chunked" in two headers
            // become "gzip,chunked" and are refused like any coding other than plain chunked.
            codings += (codings.empty() ? "" : ",") + LowerText(header.value);
        } else if (header.name == "expect") {
            expect = header.value;
        } else if (header.name == "connection") {
            std::string_view tokens = header.value;
            while (!tokens.empty()) {
                const size_t comma = tokens.find(',');
                const std::string_view token = Trim(tokens.substr(0, comma));
                close = close || EqualNoCase(token, "close");
                if (EqualNoCase(token, "keep-alive"))
                    request_.keepAlive = true;
                tokens = comma == std::string_view::npos ? "" : tokens.substr(comma + 1);
            }
        }
    }
    // Applied after the loop so that close wins over keep-alive in whatever order the two appear.
    if (close)
        request_.keepAlive = false;
    if (hosts > 1 || (hosts == 0 && request_.minorVersion == 1))
        return Refuse(400, "a request needs exactly one Host header");
    if (lengths > 1)
        return Refuse(400, "more than one Content-Length header");

    bool hasBody = false;
    if (!codings.empty()) {
        if (request_.minorVersion == 0 || lengths > 0)
            return Refuse(400, "Transfer-Encoding with HTTP/1.0 or with Content-Length");
        if (Trim(codings) != "chunked")
            return Refuse(501, "the only transfer coding accepted is chunked");
        phase_ = Phase::ChunkSize;
        hasBody = true;
    } else if (lengths == 1) {
        // Digits only: this shuts out signs, inner blanks and lists such as "5, 5".
        if (length.empty() || !std::all_of(length.begin(), length.end(), [](char c) {
                return c >= '0' && c <= '9';
            }))
            return Refuse(400, "malformed Content-Length");
        size_t size = 0;
        for (const char digit : length) {
            size = size * 10 + size_t(digit - '0');
            // Testing after every digit also prevents overflow. With a limit of 1048576 the value
            // never exceeds 10485769 before it is refused.
            if (size > limits_.maxBodyBytes)
                return Refuse(413, "request too large");
        }
        remaining_ = size;
        request_.body.reserve(size); // not copied again as it grows
        hasBody = size > 0;
        // A length of 0 completes the request at once, as there are no bytes to wait for.
        phase_ = hasBody ? Phase::Body : Phase::Done;
    } else {
        // No length and no coding: a request without a body.
        phase_ = Phase::Done;
    }
    if (!expect.empty()) {
        if (!EqualNoCase(expect, "100-continue"))
            return Refuse(417, "unsupported Expect header");
        // Without a body there is nothing to hold back, so the expectation is dropped. A chunked
        // request counts as having one, even if its first chunk turns out to be the last.
        request_.expectContinue = hasBody;
    }
    return Status::NeedMore;
}

RequestReader::Status RequestReader::ParseChunkSize(std::string_view line)
{
    size_t digits = 0;
    size_t size = 0;
    // The limit covers all chunks together. The subtraction cannot wrap, since no accepted chunk
    // exceeds the room left: with 1048000 of 1048576 bytes read, "240" (576) still fits and "241"
    // (577) is refused.
    const size_t room = limits_.maxBodyBytes - request_.body.size();
    for (; digits < line.size() && HexValue(line[digits]) >= 0; ++digits) {
        size = size * 16 + size_t(HexValue(line[digits]));
        if (size > room)
            return Refuse(413, "request too large");
    }
    // Extensions are checked for form and then ignored: "1A ;x=y" is a chunk of 26 bytes.
    std::string_view extension = line.substr(digits);
    while (!extension.empty() && IsBlank(extension.front()))
        extension.remove_prefix(1);
    if (digits == 0 || (!extension.empty() && extension.front() != ';')
        || !std::all_of(extension.begin(), extension.end(), IsValueChar))
        return Refuse(400, "malformed chunked body");
    remaining_ = size;
    phase_ = size == 0 ? Phase::Trailers : Phase::ChunkData;
    return Status::NeedMore;
}

bool RequestReader::TakeContinue()
{
    // Once body bytes or a chunk size have been read, the client is evidently not waiting, and the
    // interim answer is left out. It is therefore to be asked for between Reads, before the body
    // is awaited.
    const bool awaits = request_.expectContinue && !continueTaken_
        && (phase_ == Phase::Body || phase_ == Phase::ChunkSize) && request_.body.empty();
    if (awaits)
        continueTaken_ = true;
    return awaits;
}

HttpRequest RequestReader::TakeRequest()
{
    // Meant for after Complete; in an earlier phase it would hand out a partly filled request and
    // lose the place in the stream.
    HttpRequest request = std::move(request_);
    // A moved-from request has unspecified contents, so a fresh one replaces it and no header or
    // body leaks into the next request.
    request_ = HttpRequest();
    phase_ = Phase::Head;
    scanned_ = 0;
    remaining_ = 0;
    trailerBytes_ = 0;
    continueTaken_ = false;
    return request;
}

} // namespace oddsmill::web
