// The request checks, the text conversions and the run pool, without HTTP.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "web/guard.h"
#include "web/json_io.h"
#include "web/run_pool.h"
#include "web/session.h"

namespace oddsmill::web {
namespace {

    // The listening addresses are passed in as data, so the result does not depend on the
    // interfaces of the machine running the test. A header is accepted only when both its host and
    // its port fit.
    TEST(Guard, HostHeaderMustNameThisServer)
    {
        struct Case {
            const char* header;
            const char* configured;
            std::vector<std::string> addresses; // where the server listens
            int port;
            bool allowed;
        };
        const std::vector<std::string> loopback = { "127.0.0.1" };
        const std::vector<std::string> machine = { "127.0.0.1", "192.168.1.20", "::1", "fd00::7" };
        const Case cases[] = {
            { "127.0.0.1:8080", "127.0.0.1", loopback, 8080, true },
            { "localhost:8080", "127.0.0.1", loopback, 8080, true },
            { "LOCALHOST:8080", "127.0.0.1", loopback, 8080, true },
            { "[::1]:8080", "127.0.0.1", loopback, 8080, true },
            { "[0:0::1]:8080", "127.0.0.1", loopback, 8080, true }, // the same address
            { "192.168.1.20:8080", "0.0.0.0", machine, 8080, true }, // one of this machine's
            { "[fd00::7]:8080", "::", machine, 8080, true },
            { "localhost:8080", "0.0.0.0", machine, 8080, true },
            { "oddsbox:8080", "oddsbox", { "192.168.1.20" }, 8080, true }, // the name given
            { "192.168.1.20:8080", "oddsbox", { "192.168.1.20" }, 8080, true },
            { "127.0.0.1", "127.0.0.1", loopback, 80, true },
            { "8.8.8.8:8080", "127.0.0.1", loopback, 8080, false }, // not an address it serves
            { "8.8.8.8:8080", "0.0.0.0", machine, 8080, false },
            { "192.168.1.21:8080", "0.0.0.0", machine, 8080, false },
            { "127.0.0.2:8080", "127.0.0.1", loopback, 8080, false },
            { "[fd00::8]:8080", "::", machine, 8080, false },
            { "localhost:8080", "oddsbox", { "192.168.1.20" }, 8080, false }, // not loopback
            { "127.0.0.1:8080", "192.168.1.20", { "192.168.1.20" }, 8080, false },
            { "127.0.0.1", "127.0.0.1", loopback, 8080, false },
            { "127.0.0.1:8081", "127.0.0.1", loopback, 8080, false },
            { "evil.example:8080", "127.0.0.1", loopback, 8080, false },
            { "localhost.evil.example:8080", "127.0.0.1", loopback, 8080, false },
            { "127.0.0.1.evil.example:8080", "127.0.0.1", loopback, 8080, false },
            { "[::1:8080", "127.0.0.1", loopback, 8080, false },
            { "[evil]:8080", "127.0.0.1", loopback, 8080, false },
            { "[127.0.0.1]:8080", "127.0.0.1", loopback, 8080, false },
            { "127.0.0.1:80x", "127.0.0.1", loopback, 80, false },
            { "127.0.0.1:", "127.0.0.1", loopback, 80, false },
            { ":8080", "127.0.0.1", loopback, 8080, false },
            { "", "127.0.0.1", loopback, 8080, false },
        };
        for (const Case& c : cases)
            EXPECT_EQ(HostAllowed(c.header, c.configured, c.port, c.addresses), c.allowed)
                << c.header << " for " << c.configured;
    }

    TEST(Guard, InterfaceAddressesIncludeLoopback)
    {
        const std::vector<std::string> addresses = InterfaceAddresses();
        EXPECT_NE(std::find(addresses.begin(), addresses.end(), "127.0.0.1"), addresses.end());
    }

    TEST(Guard, OnlyThePageItselfMayCall)
    {
        struct Case {
            const char* origin;
            const char* site;
            bool allowed;
        };
        // An Origin that is present must match character for character: a capital scheme, a
        // closing slash or "null" fails. With no Origin the site value decides, so "none" passes
        // while "same-site" and "cross-site" fail.
        const Case cases[] = {
            { "", "", true }, // not a browser
            { "http://127.0.0.1:8080", "same-origin", true },
            { "", "none", true }, // typed into the address bar
            { "HTTP://127.0.0.1:8080", "", false },
            { "http://localhost:8080", "", false }, // another origin, even if it is this machine
            { "http://evil.example", "cross-site", false },
            { "", "cross-site", false },
            { "", "same-site", false },
            { "null", "", false },
            { "https://127.0.0.1:8080", "", false },
            { "http://127.0.0.1:8080/", "", false },
        };
        for (const Case& c : cases)
            EXPECT_EQ(SameOrigin(c.origin, c.site, "127.0.0.1:8080"), c.allowed)
                << c.origin << " / " << c.site;
    }

    TEST(Guard, Loopback)
    {
        for (const char* host : { "127.0.0.1", "127.1.2.3", "localhost", "::1" })
            EXPECT_TRUE(IsLoopback(host)) << host;
        for (const char* host : { "0.0.0.0", "192.168.1.2", "::", "127.evil", "example.org" })
            EXPECT_FALSE(IsLoopback(host)) << host;
    }

    TEST(Tokens, RandomAndComparedWhole)
    {
        const std::string a = RandomHex(24);
        const std::string b = RandomHex(24);
        // Each byte becomes two hex digits, so 24 bytes give 48 characters.
        EXPECT_EQ(a.size(), 48u);
        EXPECT_EQ(a.find_first_not_of("0123456789abcdef"), std::string::npos);
        EXPECT_NE(a, b);
        EXPECT_TRUE(TokensEqual(a, a));
        EXPECT_FALSE(TokensEqual(a, b));
        // A token one character short must fail although all 47 of its characters match, and so
        // must an empty one.
        EXPECT_FALSE(TokensEqual(a.substr(0, 47), a));
        EXPECT_FALSE(TokensEqual("", a));
    }

    TEST(RunPool, RefusesWorkBeyondItsCapacity)
    {
        RunPool pool(2);
        std::mutex mutex;
        std::condition_variable changed;
        bool release = false;
        int started = 0;
        // Each job counts itself in and then blocks until `release` is set, which keeps its place
        // in the pool taken for as long as the test needs. It holds the test's locals by
        // reference, so it has to end before they go.
        auto job = [&] {
            std::unique_lock lock(mutex);
            ++started;
            changed.notify_all();
            changed.wait(lock, [&] { return release; });
        };
        ASSERT_TRUE(pool.TrySubmit(job));
        ASSERT_TRUE(pool.TrySubmit(job));
        // This comes before the wait for `started`, so an accepted job must count against the
        // capacity of 2 even if no thread has begun it yet.
        EXPECT_FALSE(pool.TrySubmit(job));
        {
            std::unique_lock lock(mutex);
            // Neither job can return before the release, so reaching 2 proves that both run at the
            // same time.
            changed.wait(lock, [&] { return started == 2; });
            // Set under the mutex, so a job between testing the flag and falling asleep cannot
            // miss the wake-up. The block then ends to free the mutex, which the jobs need in
            // order to finish.
            release = true;
        }
        changed.notify_all();
        pool.Shutdown();
        // Zero right after Shutdown means that no job is still running by then; the line below
        // adds that a stopped pool refuses work even with both places free.
        EXPECT_EQ(pool.Busy(), 0);
        EXPECT_FALSE(pool.TrySubmit(job));
    }

} // namespace
} // namespace oddsmill::web
