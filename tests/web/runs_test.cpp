// START through the server: runs in the background, their reports and figures, the copy
// buttons, cancel, the limit of runs at once, and many sessions running side by side.
// Every report is compared with the same launch carried out directly on a Shell.
#include <atomic>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "cli/json_figures.h"
#include "resources/templates.h"
#include "web/json_io.h"
#include "web_client.h"

namespace oddsmill::web {
namespace {

    using testing::Answer;
    using testing::AvailableGames;
    using testing::ControlNamed;
    using testing::json;
    using testing::Launch;
    using testing::WebClient;

    // Sent as the text of the "trials" control, hence a string. Two billion is the top of the
    // range named by the error that BadTrialCountShowsTheErrorAndNoFigures expects, so the count
    // is accepted, yet the run lasts long enough for a test to find it still going and cancel it.
    constexpr const char* kLongRun = "2000000000";

    // The yardstick for the server's answers. When the direct run yields no valid figures, `hands`
    // stays 0 and `runJson` stays empty, while the two report texts are filled either way.
    struct Reference {
        std::string plain, forum;
        size_t hands = 0;
        std::string runJson; // what `oddsmill run --format json` prints
    };

    // A fresh launch of `game` on a Shell of its own: Example, then START.
    Reference RunDirectly(const GameInfo& game)
    {
        // A new Shell for each call, so that its random sequence is at its start, as it is in a
        // launch just opened on the server. A second START on the same Shell would go on with the
        // sequence and give other numbers.
        Shell shell;
        // The same thread count as the server gets in SetUp, so the two runs do not differ in
        // that.
        shell.options.threads = 2;
        Dialog dialog(*FindTemplate(game.templateId));
        // The order matters: Init sets up the form, Example fills it, and START runs on what the
        // form then holds. START does its whole run inside the call, which is why the reports can
        // be read right after it.
        game.formProc(shell, dialog, { MessageKind::Init, 0 });
        game.formProc(shell, dialog, { MessageKind::Command, game.exampleId });
        game.formProc(shell, dialog, { MessageKind::Command, game.startId });
        Reference reference;
        reference.plain = ToUtf8(shell.reports.plainReport);
        reference.forum = ToUtf8(shell.reports.forumReport);
        reference.hands = shell.figures.valid ? shell.figures.hands.size() : 0;
        // The ending newline is part of the comparison, since run_json is matched as text and not
        // as parsed JSON.
        if (shell.figures.valid)
            reference.runJson = cli::RunFiguresJson(shell).dump(2) + "\n";
        return reference;
    }

    // Each test gets a server and a client of its own, so launches and runs left by one test
    // cannot take a place or change a figure in the next.
    class RunsTest : public ::testing::Test {
    protected:
        void SetUp() override
        {
            // With no games the skip returns from SetUp before a server exists, and the test body
            // does not run. The tests may therefore use games_[0] without a check of their own.
            games_ = AvailableGames();
            if (games_.empty())
                GTEST_SKIP() << "no game has landed yet";
            ServeOptions options;
            // Port 0 lets the system pick a free port. The real number is known only once the
            // server has started, so the client is made last, from server_->Port().
            options.port = 0;
            options.threads = 2;
            server_ = std::make_unique<WebServer>(options);
            ASSERT_TRUE(server_->Start());
            client_ = std::make_unique<WebClient>(server_->Port());
        }

        const WebClient& Client() const { return *client_; }

        // A launch with the game's form open.
        Launch OpenForm(const GameInfo& game) const
        {
            const Launch launch = Client().NewLaunch();
            // EXPECT and not ASSERT, because a fatal assertion can only stand in a function that
            // returns void.
            EXPECT_EQ(Client().Open(launch, game.name).status, 200);
            return launch;
        }

        // Gives back the whole answer and checks nothing, since callers expect either 202 or 429.
        // With the default empty array the form runs as it stands, for instance as Example left
        // it.
        Answer Start(
            const Launch& launch, const GameInfo& game, const json& controls = json::array()) const
        {
            return Client().Command(launch, game.startId, controls);
        }

        // Starts a run of two billion trials and waits until it has done some.
        void StartLongRun(const Launch& launch, const GameInfo& game) const
        {
            // Example comes first to fill the form, and START then replaces only the trial count.
            // A failed ASSERT leaves this helper alone: the failure is recorded, but the calling
            // test goes on.
            ASSERT_EQ(Client().Command(launch, game.exampleId).status, 200);
            // json::array makes the outer level an array, and the inner braces, pairs that each
            // begin with a string, become one object: [{"id": "trials", "text": "2000000000"}].
            const Answer started = Start(
                launch, game, json::array({ { { "id", "trials" }, { "text", kLongRun } } }));
            ASSERT_EQ(started.status, 202);
            for (;;) {
                const Answer state = Client().State(launch);
                // This also ends the loop if the run stops early. Without it a run that ended
                // before any trial was counted would be polled forever.
                ASSERT_EQ(state.body["state"], "running");
                if (state.body["progress"]["done"].get<uint64_t>() > 0)
                    break;
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        }

        // Pointers to records the fixture does not own.
        std::vector<const GameInfo*> games_;
        // Declared before the client, so it is destroyed after it.
        std::unique_ptr<WebServer> server_;
        std::unique_ptr<WebClient> client_;
    };

    TEST_F(RunsTest, ExampleRunGivesTheLaunchsReportFiguresAndCopies)
    {
        for (const GameInfo* game : games_) {
            // Comparable with the launch below because both make the first run of a fresh
            // sequence.
            const Reference reference = RunDirectly(*game);
            const Launch launch = OpenForm(*game);
            // Commands go by control name here and by number in StartLongRun; the server takes
            // both forms.
            ASSERT_EQ(Client().Command(launch, "example").status, 200);
            const Answer started = Start(launch, *game);
            ASSERT_EQ(started.status, 202) << game->name;
            // The answer to START describes a run still in progress, without controls. Report,
            // figures and enabled buttons come only with the state that WaitForRun returns.
            EXPECT_EQ(started.body["state"], "running");
            EXPECT_FALSE(started.body.contains("controls"));
            const Answer done = Client().WaitForRun(launch);
            ASSERT_EQ(done.body["state"], "form") << game->name;
            EXPECT_EQ(done.body["output"], reference.plain) << game->name;
            EXPECT_TRUE(ControlNamed(done.body, "start")["enabled"].get<bool>());
            ASSERT_TRUE(done.body["figures"].is_object()) << game->name;
            EXPECT_EQ(done.body["figures"]["game"], game->name);
            EXPECT_EQ(done.body["figures"]["hands"].size(), reference.hands);
            double evSum = 0;
            for (const json& hand : done.body["figures"]["hands"]) {
                evSum += hand["ev"].get<double>();
                // Win, lose and tie are percentages of one hand's trials and must cover them all,
                // say 55 + 43 + 2 = 100. The tolerance is for rounding in the sum.
                EXPECT_NEAR(hand["win"].get<double>() + hand["lose"].get<double>()
                        + hand["tie"].get<double>(),
                    100.0, 1e-6);
            }
            // The hands share one whole between them, so their ev values add up to 100 over the
            // table, not for each hand: two hands might have 62.5 and 37.5.
            EXPECT_NEAR(evSum, 100.0, 1e-6) << game->name;
            EXPECT_EQ(done.body["run_json"], reference.runJson) << game->name;
            const json& progress = done.body["progress"];
            EXPECT_EQ(progress["done"], progress["total"]);

            // The copy buttons give the buffers, also after Clear has emptied the pane.
            for (int pass = 0; pass < 2; ++pass) {
                const Answer plain = Client().Command(launch, "copy_plain");
                EXPECT_EQ(plain.body["clipboard"], reference.plain) << game->name << pass;
                const Answer forum = Client().Command(launch, "copy_forum");
                EXPECT_EQ(forum.body["clipboard"], reference.forum) << game->name << pass;
                const Answer cleared = Client().Command(launch, "clear");
                EXPECT_EQ(cleared.body["output"], "");
                // The clipboard text belongs to the answer of a copy command and must not linger
                // in the answers after it.
                EXPECT_FALSE(cleared.body.contains("clipboard"));
            }
        }
    }

    // A fresh launch of `game` on a Shell of its own with a seed and a target precision.
    RunFigures RunSeededDirectly(const GameInfo& game, uint64_t seed, double precision)
    {
        Shell shell;
        shell.options.threads = 2;
        shell.options.seed = seed;
        shell.options.precision = precision;
        Dialog dialog(*FindTemplate(game.templateId));
        game.formProc(shell, dialog, { MessageKind::Init, 0 });
        game.formProc(shell, dialog, { MessageKind::Command, game.exampleId });
        game.formProc(shell, dialog, { MessageKind::Command, game.startId });
        // Returned by value, so the figures outlive the local Shell.
        return shell.figures;
    }

    TEST_F(RunsTest, StartTakesASeedAndAPrecisionBesideTheControls)
    {
        for (const GameInfo* game : games_) {
            SCOPED_TRACE(game->name);
            // The same seed and precision as the START below sends, there as the texts "99" and
            // "1.5".
            const RunFigures reference = RunSeededDirectly(*game, 99, 1.5);
            const Launch launch = OpenForm(*game);
            ASSERT_EQ(Client().Command(launch, "example").status, 200);
            // Twice: the seed starts the sequence again each time.
            for (int pass = 0; pass < 2; ++pass) {
                // Posted by hand because Start() sends only controls, while seed and precision
                // stand beside them in the body.
                const Answer started
                    = Client().Post(Client().Path(launch, "/command"), launch.token,
                        { { "id", "start" }, { "controls", json::array() }, { "seed", "99" },
                            { "precision", "1.5" } });
                ASSERT_EQ(started.status, 202) << started.body.dump();
                const json figures = Client().WaitForRun(launch).body["figures"];
                ASSERT_TRUE(figures.is_object());
                EXPECT_EQ(figures["seed"], 99u);
                // Still 1 on the second pass: giving the seed again restarts the count as well as
                // the sequence.
                EXPECT_EQ(figures["seed_run"], 1u);
                EXPECT_EQ(figures["precision"], 1.5);
                // Both runs must stop after the same number of trials, not merely come to similar
                // results.
                EXPECT_EQ(figures["trials_run"], reference.trialsRun);
                // Compared without tolerance: the same seed must give the same value, and it must
                // pass through JSON unchanged.
                EXPECT_EQ(figures["hands"][0]["ev"], reference.hands[0].ev);
                EXPECT_EQ(figures["hands"][0]["ev_se"], reference.hands[0].evSe);
            }
            // Without them the launch's sequence goes on.
            ASSERT_EQ(Start(launch, *game).status, 202);
            const json after = Client().WaitForRun(launch).body["figures"];
            // The last pass was run 1 of seed 99, so this START, sent without a seed, is run 2.
            // The precision, in contrast, held for its own START only and is null again.
            EXPECT_EQ(after["seed_run"], 2u);
            EXPECT_TRUE(after["precision"].is_null());

            // A seed or precision that cannot be read refuses the START and changes nothing.
            const Answer before = Client().State(launch);
            // The cases cover a negative number, a fraction, a wrong type and values at or beyond
            // the ends of the range. "1.5" is refused as a seed although it is a good precision
            // above.
            for (const json& bad : { json { { "seed", "-3" } }, json { { "seed", "1.5" } },
                     json { { "seed", json::array() } }, json { { "precision", "0" } },
                     json { { "precision", "101" } }, json { { "precision", true } } }) {
                json body = { { "id", "start" }, { "controls", json::array() } };
                body.update(bad);
                const Answer refused
                    = Client().Post(Client().Path(launch, "/command"), launch.token, body);
                EXPECT_EQ(refused.status, 400) << bad.dump();
                EXPECT_TRUE(refused.body["error"].is_string());
            }
            // The whole state is compared, so a refused START may not touch the controls, the
            // output or the figures of the last run.
            EXPECT_EQ(Client().State(launch).body, before.body);
        }
    }

    // "final_hands": true beside the controls counts each hand's final hands for that START
    // only; without it the figures are those of a plain run.
    TEST_F(RunsTest, StartCountsFinalHandsWhenAsked)
    {
        for (const GameInfo* game : games_) {
            SCOPED_TRACE(game->name);
            const Launch launch = OpenForm(*game);
            ASSERT_EQ(Client().Command(launch, "example").status, 200);
            // Both STARTs carry the same seed and so play the same trials. Any difference between
            // them can then come only from the counting of final hands.
            const json base = { { "id", "start" }, { "controls", json::array() }, { "seed", "7" } };
            json asked = base;
            asked["final_hands"] = true;
            ASSERT_EQ(
                Client().Post(Client().Path(launch, "/command"), launch.token, asked).status, 202);
            const Answer counted = Client().WaitForRun(launch);
            ASSERT_EQ(
                Client().Post(Client().Path(launch, "/command"), launch.token, base).status, 202);
            const Answer plain = Client().WaitForRun(launch);
            // Counting must leave the printed report as it is and draw nothing extra from the
            // random sequence.
            EXPECT_EQ(counted.body["output"], plain.body["output"]);
            // run_json is a string that itself holds JSON, so it needs a second parse.
            const json countedRun = json::parse(counted.body["run_json"].get<std::string>());
            const json plainRun = json::parse(plain.body["run_json"].get<std::string>());
            for (size_t h = 0; h < plainRun["hands"].size(); ++h) {
                EXPECT_FALSE(plainRun["hands"][h].contains("final_hands"));
                // A copy, because the rows are taken out of it before the comparison.
                json withoutRows = countedRun["hands"][h];
                // Games that count final hands give each hand its rows; the rest nothing new.
                const std::string_view name = game->name;
                // Only these two games are required to have rows. Another game may have them too,
                // but then they must not be empty.
                if (name == "badugi" || name == "triple-draw") {
                    EXPECT_TRUE(withoutRows.contains("final_hands"));
                }
                if (withoutRows.contains("final_hands")) {
                    EXPECT_FALSE(withoutRows["final_hands"].empty());
                    withoutRows.erase("final_hands");
                }
                // With the rows erased nothing else may differ from the plain run.
                EXPECT_EQ(withoutRows, plainRun["hands"][h]);
            }

            const Answer before = Client().State(launch);
            // Only a JSON boolean will do: a text, a number and an array are each refused.
            for (const json& bad : { json("yes"), json(1), json::array() }) {
                json body = base;
                body["final_hands"] = bad;
                const Answer refused
                    = Client().Post(Client().Path(launch, "/command"), launch.token, body);
                EXPECT_EQ(refused.status, 400) << bad.dump();
                EXPECT_TRUE(refused.body["error"].is_string());
            }
            EXPECT_EQ(Client().State(launch).body, before.body);
        }
    }

    TEST_F(RunsTest, StartTakesExactModeButNeverWithAPrecision)
    {
        for (const GameInfo* game : games_) {
            SCOPED_TRACE(game->name);
            const Launch launch = OpenForm(*game);
            ASSERT_EQ(Client().Command(launch, "example").status, 200);
            const Answer before = Client().State(launch);
            // The first case joins exact mode with a precision, the other two give "exact"
            // something other than a boolean.
            for (const json& bad : { json { { "exact", true }, { "precision", "0.5" } },
                     json { { "exact", "yes" } }, json { { "exact", 1 } } }) {
                json body = { { "id", "start" }, { "controls", json::array() } };
                body.update(bad);
                const Answer refused
                    = Client().Post(Client().Path(launch, "/command"), launch.token, body);
                EXPECT_EQ(refused.status, 400) << bad.dump();
                EXPECT_TRUE(refused.body["error"].is_string());
            }
            EXPECT_EQ(Client().State(launch).body, before.body);

            const Answer started = Client().Post(Client().Path(launch, "/command"), launch.token,
                { { "id", "start" }, { "controls", json::array() }, { "exact", true },
                    { "precision", "" } });
            // A game that cannot enumerate its Example still gets 202 here. Its refusal appears
            // later, as the output of the finished run.
            ASSERT_EQ(started.status, 202) << started.body.dump();
            const json done = Client().WaitForRun(launch).body;
            const std::string name = game->name;
            json exactDone = done;
            if (name != "stud-hi" && name != "stud-hilo") {
                // rfind with position 0 can match only at the very start, so a result of 0 means
                // that the output begins with this text.
                EXPECT_EQ(done["output"].get<std::string>().rfind(
                              "Error: exact mode is not available for ", 0),
                    0u)
                    << done["output"];
                EXPECT_TRUE(done["figures"].is_null());
                // The remaining games have shown their error and have no exact figures to check.
                if (name != "badugi" && name != "triple-draw")
                    continue;
                // The draw games enumerate the Example with one draw.
                const Answer oneDraw
                    = Client().Post(Client().Path(launch, "/command"), launch.token,
                        { { "id", "start" },
                            { "controls", json::array({ { { "id", "draws" }, { "text", "1" } } }) },
                            { "exact", true } });
                ASSERT_EQ(oneDraw.status, 202) << oneDraw.body.dump();
                exactDone = Client().WaitForRun(launch).body;
            }
            const json& figures = exactDone["figures"];
            ASSERT_TRUE(figures.is_object()) << exactDone.dump();
            EXPECT_EQ(figures["exact"], true);
            // In exact mode each deal counts as one trial, and progress is counted in deals as
            // well.
            EXPECT_EQ(figures["deals"], figures["trials_run"]);
            EXPECT_EQ(exactDone["progress"]["done"], figures["deals"]);
            EXPECT_EQ(exactDone["progress"]["unit"], "deals");
            // Exactly zero, since a full enumeration has no sampling error.
            EXPECT_EQ(figures["hands"][0]["ev_se"], 0.0);
        }
    }

    TEST_F(RunsTest, BadTrialCountShowsTheErrorAndNoFigures)
    {
        const GameInfo& game = *games_[0];
        const Launch launch = OpenForm(game);
        ASSERT_EQ(Client().Command(launch, "example").status, 200);
        // One below the lowest count allowed. The START is still accepted, because the count is
        // checked by the run and not by the request.
        ASSERT_EQ(
            Start(launch, game, json::array({ { { "id", "trials" }, { "text", "4999" } } })).status,
            202);
        const Answer done = Client().WaitForRun(launch);
        const std::string message = "Error: Number of trials must be between 5000 and 2 billion";
        EXPECT_EQ(done.body["output"], message);
        EXPECT_TRUE(done.body["figures"].is_null());
        EXPECT_FALSE(done.body.contains("run_json"));
        // The error goes into both copy buffers too, in place of a report.
        EXPECT_EQ(Client().Command(launch, "copy_plain").body["clipboard"], message);
        EXPECT_EQ(Client().Command(launch, "copy_forum").body["clipboard"], message);
    }

    TEST_F(RunsTest, CancelEndsTheRunWithItsMessage)
    {
        const GameInfo& game = *games_[0];
        const Launch launch = OpenForm(game);
        StartLongRun(launch, game);
        const Answer running = Client().State(launch);
        // A range hand runs equally many trials per combination, so perhaps a few fewer.
        const uint64_t total = running.body["progress"]["total"].get<uint64_t>();
        // If a range had 7 combinations, each would get 285714285 trials, 1999999995 in all, so
        // the total may fall a little short of the count asked for.
        EXPECT_LE(total, 2000000000u);
        EXPECT_GT(total, 1990000000u);
        EXPECT_FALSE(running.body.contains("controls"));
        // While the run goes on the form takes no command but its close box.
        const Answer refused = Client().Command(launch, "example");
        EXPECT_EQ(refused.status, 409);
        // The 202 says only that the cancel was taken. The run ends some time later, hence the
        // wait that follows.
        EXPECT_EQ(
            Client().Call("POST", Client().Path(launch, "/cancel"), launch.token).status, 202);
        const Answer done = Client().WaitForRun(launch);
        EXPECT_EQ(done.body["state"], "form");
        EXPECT_EQ(done.body["output"], "Error: run cancelled");
        EXPECT_TRUE(done.body["figures"].is_null());
        EXPECT_TRUE(ControlNamed(done.body, "start")["enabled"].get<bool>());
        // Fewer trials done than asked for shows that the run was cut short and did not finish by
        // itself.
        EXPECT_LT(done.body["progress"]["done"].get<uint64_t>(), 2000000000u);
    }

    TEST_F(RunsTest, FifthConcurrentRunIsRefusedAndChangesNothing)
    {
        const GameInfo& game = *games_[0];
        std::vector<Launch> running;
        for (int i = 0; i < 4; ++i) {
            running.push_back(OpenForm(game));
            // Returns only when the run has done some trials, so all four places are taken before
            // the fifth launch tries.
            StartLongRun(running.back(), game);
        }
        const Launch fifth = OpenForm(game);
        const Answer before = Client().State(fifth);
        // The odd count 7777 would show up in the state if the refused START had already written
        // its controls into the form.
        const Answer refused
            = Start(fifth, game, json::array({ { { "id", "trials" }, { "text", "7777" } } }));
        EXPECT_EQ(refused.status, 429);
        EXPECT_TRUE(refused.body["error"].is_string());
        EXPECT_EQ(Client().State(fifth).body, before.body);

        // Closing a running form ends its launch at once and frees its run's place.
        EXPECT_EQ(Client().Command(running[0], 2).body["state"], "ended");
        EXPECT_EQ(Client().State(running[0]).status, 404);
        // From 1, since the launch of running[0] no longer exists. All are cancelled before the
        // first wait, so that they wind down together.
        for (size_t i = 1; i < running.size(); ++i)
            Client().Call("POST", Client().Path(running[i], "/cancel"), running[i].token);
        for (size_t i = 1; i < running.size(); ++i)
            EXPECT_EQ(Client().WaitForRun(running[i]).body["output"], "Error: run cancelled");
        Answer accepted;
        // A 429 is tolerated for up to 1000 tries 10 ms apart, about ten seconds; any other status
        // ends the loop and is checked below.
        for (int attempt = 0; attempt < 1000; ++attempt) {
            // This form never had its Example pressed, so only the acceptance of the run is
            // checked, not its report.
            accepted = Start(fifth, game);
            if (accepted.status != 429)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_EQ(accepted.status, 202);
        Client().WaitForRun(fifth);
    }

    TEST_F(RunsTest, TwoSessionsRunDifferentGamesAtOnce)
    {
        if (games_.size() < 2)
            GTEST_SKIP() << "needs two games";
        const GameInfo& first = *games_[0];
        const GameInfo& second = *games_[1];
        const Launch a = OpenForm(first);
        const Launch b = OpenForm(second);
        ASSERT_EQ(Client().Command(a, "example").status, 200);
        ASSERT_EQ(Client().Command(b, "example").status, 200);
        // Both are started before either is waited for, which lets the runs overlap. Each report
        // must still equal that of a run made alone.
        ASSERT_EQ(Start(a, first).status, 202);
        ASSERT_EQ(Start(b, second).status, 202);
        EXPECT_EQ(Client().WaitForRun(a).body["output"], RunDirectly(first).plain);
        EXPECT_EQ(Client().WaitForRun(b).body["output"], RunDirectly(second).plain);
    }

    // Fifty pages press Example and START at the same moment; each launch is fresh, so each
    // must get exactly its game's first Example report. Refused STARTs (four runs at once) are
    // pressed again, as a person would.
    TEST_F(RunsTest, FiftySessionsRunTheExampleAtOnce)
    {
        constexpr int kSessions = 50;
        std::map<std::string, Reference> references;
        for (const GameInfo* game : games_)
            references[game->name] = RunDirectly(*game);
        // Sized in advance, so each thread writes only to its own element and no lock is needed.
        std::vector<std::string> outputs(kSessions);
        std::vector<size_t> hands(kSessions);
        std::atomic<int> ready { 0 };
        std::vector<std::thread> pages;
        for (int i = 0; i < kSessions; ++i) {
            // `i` is captured by value because the loop goes on changing it. The rest is captured
            // by reference and lives until the threads are joined.
            pages.emplace_back([&, i] {
                // The games are dealt out in turn: with three games, session 7 gets games_[1].
                const GameInfo& game = *games_[size_t(i) % games_.size()];
                const Launch launch = OpenForm(game);
                Client().Command(launch, "example");
                // A starting gate: each thread counts itself in and spins until all fifty have. A
                // thread that returned before this line would leave the others spinning forever.
                ready.fetch_add(1);
                while (ready.load() < kSessions)
                    std::this_thread::yield();
                for (int attempt = 0; attempt < 100000; ++attempt) {
                    const int status = Start(launch, game).status;
                    if (status == 202)
                        break;
                    // Only 429 is worth another try. A failure here ends this thread alone, and
                    // its output stays empty for the comparison at the end.
                    ASSERT_EQ(status, 429);
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                }
                const Answer done = Client().WaitForRun(launch);
                outputs[size_t(i)] = done.body["output"].get<std::string>();
                hands[size_t(i)] = done.body["figures"]["hands"].size();
            });
        }
        // The results may be read only after every thread has been joined.
        for (auto& page : pages)
            page.join();
        for (int i = 0; i < kSessions; ++i) {
            const Reference& reference = references[games_[size_t(i) % games_.size()]->name];
            EXPECT_EQ(outputs[size_t(i)], reference.plain) << "session " << i;
            EXPECT_EQ(hands[size_t(i)], reference.hands) << "session " << i;
        }
    }

    TEST_F(RunsTest, StoppingTheServerCancelsRuns)
    {
        const GameInfo& game = *games_[0];
        const Launch launch = OpenForm(game);
        // Returns with trials already done, so Stop meets a run in full progress.
        StartLongRun(launch, game);
        server_->Stop(); // returns once the run has seen its cancel flag
        EXPECT_EQ(Client().State(launch).status, 0); // nothing listens any more
    }

} // namespace
} // namespace oddsmill::web
