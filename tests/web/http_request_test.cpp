// The request reader without sockets: what it accepts, what it refuses and with which
// status, each request read whole and again one byte at a time as a slow client sends it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "web/http_request.h"

namespace oddsmill::web {
namespace {

    using Status = RequestReader::Status;

    // Small limits, so that every bound is reached by a short text.
    const ReaderLimits kLimits { 256, 16 };

    // What one text led to. `request` is filled only on Complete and `refusal` only on Refused;
    // otherwise they keep their defaults.
    struct Outcome {
        // NeedMore is also what lets the reading loop start, and what remains if the text runs out
        // before the reader decides.
        Status status = Status::NeedMore;
        int refusal = 0;
        HttpRequest request;
        size_t left = 0; // bytes not consumed
    };

    // Reads `text` as a connection would receive it, in pieces of `step` bytes.
    Outcome ReadIn(const std::string& text, size_t step)
    {
        RequestReader reader(kLimits);
        std::string received;
        // Offset in `received` of the first byte the reader has not consumed.
        size_t start = 0;
        Outcome outcome;
        // Stops at the first Complete or Refused, so the reader is not called again after its
        // verdict.
        for (size_t at = 0; at < text.size() && outcome.status == Status::NeedMore;) {
            // substr shortens the last piece by itself: 10 bytes in steps of 4 arrive as 4, 4 and
            // 2.
            received += text.substr(at, step);
            at += step;
            size_t consumed = 0;
            // The reader is handed everything not yet consumed, not just the new piece, so bytes
            // it left behind come back joined to those that follow. The view is made anew each
            // time because appending to `received` may move its storage.
            outcome.status = reader.Read(std::string_view(received).substr(start), consumed);
            start += consumed;
        }
        // Counts from the whole text, so it covers both bytes received but not consumed and bytes
        // never handed over.
        outcome.left = text.size() - start;
        if (outcome.status == Status::Complete)
            outcome.request = reader.TakeRequest();
        if (outcome.status == Status::Refused)
            outcome.refusal = reader.RefusalStatus();
        return outcome;
    }

    TEST(RequestReader, ReadsWellFramedRequests)
    {
        struct Case {
            const char* what;
            std::string text;
            std::string path, body;
            bool keepAlive;
        };
        // The query is cut off before escapes are decoded, so "%zz" does no harm there, while
        // "%20" and "%2F" in the path become a blank and a slash. In the chunked case the sizes 3,
        // 2 and A (ten) give 15 bytes, within the limit of 16; the extension, the blank after A
        // and the trailer are passed over and do not reach the body.
        const std::vector<Case> cases = {
            { "plain GET", "GET / HTTP/1.1\r\nHost: a\r\n\r\n", "/", "", true },
            { "bare line feeds", "GET /x HTTP/1.1\nHost: a\n\n", "/x", "", true },
            { "blank lines before", "\r\n\r\nGET / HTTP/1.1\r\nHost: a\r\n\r\n", "/", "", true },
            { "HTTP/1.0 without Host", "GET / HTTP/1.0\r\n\r\n", "/", "", false },
            { "HTTP/1.0 kept alive", "GET / HTTP/1.0\r\nConnection: Keep-Alive\r\n\r\n", "/", "",
                true },
            { "close", "GET / HTTP/1.1\r\nHost: a\r\nConnection: foo, close\r\n\r\n", "/", "",
                false },
            { "query and escapes", "GET /a%20b%2Fc?x=%zz HTTP/1.1\r\nHost: a\r\n\r\n", "/a b/c", "",
                true },
            { "POST without a length", "POST /p HTTP/1.1\r\nHost: a\r\n\r\n", "/p", "", true },
            { "Content-Length", "POST /p HTTP/1.1\r\nHost: a\r\nContent-Length: 3\r\n\r\nabc", "/p",
                "abc", true },
            { "the largest body",
                "POST /p HTTP/1.1\r\nHost: a\r\nContent-Length: 16\r\n\r\n" + std::string(16, 'b'),
                "/p", std::string(16, 'b'), true },
            { "chunked",
                "POST /p HTTP/1.1\r\nHost: a\r\nTransfer-Encoding: chunked\r\n\r\n"
                "3\r\nabc\r\n2;name=value\r\nde\r\nA \r\n0123456789\r\n0\r\n"
                "X-Trailer: t\r\n\r\n",
                "/p", "abcde0123456789", true },
            { "chunked, any case",
                "POST /p HTTP/1.1\r\nHost: a\r\nTransfer-Encoding: Chunked\r\n\r\n"
                "1\r\nz\r\n0\r\n\r\n",
                "/p", "z", true },
        };
        for (const Case& c : cases) {
            // The whole text in one piece tests the parsing; single bytes test that the reader can
            // stop and resume at every position, even between a CR and its LF.
            for (const size_t step : { c.text.size(), size_t(1) }) {
                const Outcome outcome = ReadIn(c.text, step);
                // Fatal, because without Complete the request was never taken and the comparisons
                // below would look at an empty one.
                ASSERT_EQ(outcome.status, Status::Complete) << c.what << " in steps of " << step;
                EXPECT_EQ(outcome.request.path, c.path) << c.what;
                EXPECT_EQ(outcome.request.body, c.body) << c.what;
                EXPECT_EQ(outcome.request.keepAlive, c.keepAlive) << c.what;
                // The closing blank line and any trailers must be consumed too, or a kept-alive
                // connection would read them as the start of its next request.
                EXPECT_EQ(outcome.left, 0u) << c.what;
            }
        }
    }

    // Anything ambiguous or beyond a bound is refused, never guessed at or cut to fit.
    TEST(RequestReader, RefusesFaultyOrOversizedRequests)
    {
        // `get` and `post` stop before the blank line, so a case can add headers and must end them
        // itself. `chunked` already includes the blank line, so its cases go straight on with
        // chunks.
        const std::string get = "GET / HTTP/1.1\r\nHost: a\r\n";
        const std::string post = "POST / HTTP/1.1\r\nHost: a\r\n";
        const std::string chunked = post + "Transfer-Encoding: chunked\r\n\r\n";
        struct Case {
            const char* what;
            std::string text;
            int status;
        };
        // Bounds are hit by one: a length of 17 against 16, and chunks of 9 and 8, each allowed
        // alone but 17 together. Twenty nines exceed 64 bits, as do 24 hex digits, so a size that
        // wrapped round could pass for a small one; both must give 413. Several texts stop early,
        // such as the length of 17 with no body or the long request line with no line end, so the
        // refusal may not wait for the rest.
        const std::vector<Case> cases = {
            { "two equal lengths", post + "Content-Length: 1\r\nContent-Length: 1\r\n\r\nx", 400 },
            { "two lengths", post + "Content-Length: 1\r\nContent-Length: 2\r\n\r\nxy", 400 },
            { "a list of lengths", post + "Content-Length: 1, 1\r\n\r\nx", 400 },
            { "a signed length", post + "Content-Length: +1\r\n\r\nx", 400 },
            { "a negative length", post + "Content-Length: -1\r\n\r\n", 400 },
            { "an empty length", post + "Content-Length:\r\n\r\n", 400 },
            { "length and coding", post + "Content-Length: 3\r\nTransfer-Encoding: chunked\r\n\r\n",
                400 },
            { "another coding", post + "Transfer-Encoding: gzip\r\n\r\n", 501 },
            { "gzip then chunked", post + "Transfer-Encoding: gzip, chunked\r\n\r\n", 501 },
            { "chunked in HTTP/1.0", "POST / HTTP/1.0\r\nTransfer-Encoding: chunked\r\n\r\n", 400 },
            { "no Host", "GET / HTTP/1.1\r\n\r\n", 400 },
            { "two Hosts", get + "Host: b\r\n\r\n", 400 },
            { "folded header", get + "X-A: 1\r\n 2\r\n\r\n", 400 },
            { "blank before the colon", get + "X-A : 1\r\n\r\n", 400 },
            { "no colon", get + "X-A\r\n\r\n", 400 },
            { "a NUL in a value", get + "X-A: 1" + std::string(1, '\0') + "\r\n\r\n", 400 },
            { "a bare CR in a value", get + "X-A: 1\r2\r\n\r\n", 400 },
            { "two blanks in the request line", "GET  / HTTP/1.1\r\nHost: a\r\n\r\n", 400 },
            { "no version", "GET /\r\nHost: a\r\n\r\n", 400 },
            { "an absolute address", "GET http://a/ HTTP/1.1\r\nHost: a\r\n\r\n", 400 },
            { "a bad escape", "GET /%4 HTTP/1.1\r\nHost: a\r\n\r\n", 400 },
            { "an escaped NUL", "GET /%00 HTTP/1.1\r\nHost: a\r\n\r\n", 400 },
            { "HTTP/2.0", "GET / HTTP/2.0\r\nHost: a\r\n\r\n", 505 },
            { "not HTTP", "GET / FTP/1.1\r\nHost: a\r\n\r\n", 400 },
            { "unknown Expect", post + "Expect: 200-ok\r\nContent-Length: 1\r\n\r\nx", 417 },
            { "a length over the limit", post + "Content-Length: 17\r\n\r\n", 413 },
            { "a length of twenty digits", post + "Content-Length: 99999999999999999999\r\n\r\n",
                413 },
            { "chunks over the limit", chunked + "9\r\n123456789\r\n8\r\n12345678\r\n0\r\n\r\n",
                413 },
            { "a huge chunk", chunked + "ffffffffffffffffffffffff\r\n", 413 },
            { "a chunk size that is not hex", chunked + "zz\r\n", 400 },
            { "a chunk without its line end", chunked + "1\r\nab\r\n0\r\n\r\n", 400 },
            { "a chunk line without end", chunked + "1;" + std::string(2000, 'x'), 400 },
            { "headers over the limit", get + "X-A: " + std::string(300, 'a') + "\r\n\r\n", 431 },
            { "a request line over the limit", "GET /" + std::string(300, 'a'), 414 },
            { "trailers over the limit",
                chunked + "0\r\nX-A: " + std::string(300, 'a') + "\r\n\r\n", 431 },
        };
        for (const Case& c : cases) {
            // The status must not depend on how the bytes arrive: a fault seen at once in the
            // whole text has to give the same code when it builds up byte by byte.
            for (const size_t step : { c.text.size(), size_t(1) }) {
                const Outcome outcome = ReadIn(c.text, step);
                // `left` is not compared here, so nothing is promised about how much of a refused
                // text is consumed.
                ASSERT_EQ(outcome.status, Status::Refused) << c.what << " in steps of " << step;
                EXPECT_EQ(outcome.refusal, c.status) << c.what;
            }
        }
    }

    // Requests written back to back are read one after another; the bytes of the next stay
    // with the caller until the first is taken.
    TEST(RequestReader, ReadsPipelinedRequestsInOrder)
    {
        const std::string first = "POST /1 HTTP/1.1\r\nHost: a\r\nContent-Length: 2\r\n\r\nab";
        const std::string second = "GET /2 HTTP/1.1\r\nHost: a\r\n\r\n";
        const std::string both = first + second;
        RequestReader reader(kLimits);
        size_t consumed = 0;
        ASSERT_EQ(reader.Read(both, consumed), Status::Complete);
        // The reader was given both requests but stops right after "ab", the 2 bytes the length
        // announced. Taking more would swallow the start of the GET.
        EXPECT_EQ(consumed, first.size());
        const HttpRequest one = reader.TakeRequest();
        EXPECT_EQ(one.path, "/1");
        EXPECT_EQ(one.body, "ab");
        // `consumed` is both the offset and the output. The substr is worked out before Read runs,
        // so it still uses the first request's length.
        ASSERT_EQ(reader.Read(std::string_view(both).substr(consumed), consumed), Status::Complete);
        // The count is for this call alone and not a running total, so a caller must add it to its
        // own offset.
        EXPECT_EQ(consumed, second.size());
        const HttpRequest two = reader.TakeRequest();
        EXPECT_EQ(two.path, "/2");
        EXPECT_EQ(two.method, "GET");
        // The first request's "ab" must not carry over into a request without a body.
        EXPECT_EQ(two.body, "");
    }

    TEST(RequestReader, AsksForTheBodyOnceWhenTheClientWaits)
    {
        RequestReader reader(kLimits);
        const std::string head = "POST / HTTP/1.1\r\nHost: a\r\nExpect: 100-continue\r\n"
                                 "Content-Length: 2\r\n\r\n";
        size_t consumed = 0;
        // The headers are complete but 2 body bytes are owed, so the reader needs more. This is
        // the moment when a client that sent Expect holds its body back, and both sides would wait
        // if nobody answered.
        ASSERT_EQ(reader.Read(head, consumed), Status::NeedMore);
        // True once, then cleared by the asking, so a caller that checks after every Read sends
        // one interim answer per request.
        EXPECT_TRUE(reader.TakeContinue());
        EXPECT_FALSE(reader.TakeContinue());
        // Only the body is passed, so the call before must have consumed the whole head and kept
        // it.
        ASSERT_EQ(reader.Read("ok", consumed), Status::Complete);
        EXPECT_EQ(reader.TakeRequest().body, "ok");
        // Without a body there is nothing to ask for.
        ASSERT_EQ(
            reader.Read("GET / HTTP/1.1\r\nHost: a\r\nExpect: 100-continue\r\n\r\n", consumed),
            Status::Complete);
        // The same reader serves this request, so the false answer also shows that nothing is left
        // of the earlier wait.
        EXPECT_FALSE(reader.TakeContinue());
    }

} // namespace
} // namespace oddsmill::web
