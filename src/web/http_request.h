// One HTTP/1.1 request as the server reads it, and the reader that cuts requests out of the
// bytes a connection delivers. Framing is strict (one Content-Length or chunked, never both,
// never two) and every part is bounded, so a request either fits the limits or is refused
// before it can grow the server.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace oddsmill::web {

struct HttpHeader {
    std::string name; // lower case
    std::string value; // without surrounding blanks
};

struct HttpRequest {
    std::string method; // "GET", as sent (methods are case-sensitive)
    std::string target; // as sent: "/api/sessions?x=1"
    std::string path; // the target before '?', percent-escapes decoded
    int minorVersion = 1; // HTTP/1.x
    std::vector<HttpHeader> headers;
    std::string body; // a chunked body already joined
    bool keepAlive = true; // the client lets the connection serve another request
    bool expectContinue = false; // the client waits for "100 Continue" before its body

    // The value of the first header of this name (any case), empty when there is none.
    std::string_view Header(std::string_view name) const;
};

struct ReaderLimits {
    size_t maxHeadBytes = 16 << 10; // request line and headers; a chunked body's trailers too
    size_t maxBodyBytes = 1 << 20; // the body, however it is framed
};

// Reads one request after another from a connection's bytes. Usage: call Read with every
// byte not yet consumed (it takes what it can use and says how much); on Complete take the
// request with TakeRequest, which readies the reader for the next request on the same
// connection (pipelined bytes stay with the caller for the next Read). On Refused the
// connection cannot be read further: answer RefusalStatus with RefusalMessage and close.
class RequestReader {
public:
    enum class Status { NeedMore, Complete, Refused };

    explicit RequestReader(const ReaderLimits& limits);

    Status Read(std::string_view data, size_t& consumed);
    HttpRequest TakeRequest();

    // True once per request, when its head asked for "100 Continue" and none of the body
    // has come yet: the caller sends the interim answer.
    bool TakeContinue();
    int RefusalStatus() const { return refusalStatus_; }
    const std::string& RefusalMessage() const { return refusalMessage_; }

private:
    enum class Phase { Head, Body, ChunkSize, ChunkData, ChunkEnd, Trailers, Done, Refused };

    Status Refuse(int status, std::string message);
    // Parses the whole head (without its blank line); sets the framing of the body.
    Status ParseHead(std::string_view head);
    Status ParseHeaderLine(std::string_view line);
    Status ParseFraming();
    Status ParseChunkSize(std::string_view line);

    ReaderLimits limits_;
    Phase phase_ = Phase::Head;
    HttpRequest request_;
    size_t scanned_ = 0; // bytes of the head already searched for its end
    size_t remaining_ = 0; // of the body or of the current chunk
    size_t trailerBytes_ = 0;
    bool continueTaken_ = false;
    int refusalStatus_ = 0;
    std::string refusalMessage_;
};

} // namespace oddsmill::web
