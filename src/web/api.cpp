/*
 * Answers the web page's requests: each handler checks its input, works on one session's dialog,
 * and returns an HTTP status with a JSON body, built by StateJson where the session's state is
 * wanted. A session goes from the selection dialog to a game's form, and START moves it to Running
 * while a pool thread carries the command out in FinishRun. Handlers hold the session's mutex, but
 * the run itself does not, so the Running state is what keeps other requests off the dialog. Where
 * both locks are needed, the session's mutex is taken before activeMutex_.
 */
#include "web/api.h"

#include <vector>

#include "cli/json_figures.h"
#include "front/run_options.h"
#include "registry/games.h"
#include "web/control_input.h"
#include "web/json_io.h"

namespace oddsmill::web {

using nlohmann::json;

namespace {

    ApiReply Refuse(int status, std::string message)
    {
        // The doubled braces make a JSON object with the single key "error", not an array.
        return { status, json { { "error", std::move(message) } } };
    }

    ApiReply Refuse(const Refusal& refusal) { return Refuse(refusal.status, refusal.message); }

    // Null for any other id, which lets Command treat the press as an ordinary control.
    const GameInfo* GameOfButton(int id)
    {
        for (const GameInfo& game : AllGames())
            if (game.selectButton == id)
                return &game;
        return nullptr;
    }

    // The seed and the target precision a START may carry beside the controls, each as the
    // text of the page's field (or a plain JSON number); absent, null or empty is none. And
    // whether to enumerate every deal: true or false (absent or null: false), never together
    // with a precision.
    std::optional<Refusal> ReadRunOptions(
        const json& body, std::optional<uint64_t>* seed, double* precision, bool* exact)
    {
        // Returns false only for a value of the wrong type; an absent or null key leaves the text
        // empty and counts as success. A JSON 7 becomes "7" and goes through the same parser as
        // typed text, while -7 is neither unsigned nor float and is refused.
        auto text = [&](const char* key, std::string* out) {
            if (!body.contains(key) || body[key].is_null())
                return true;
            // The body is const, and operator[] on a const object needs the key to exist, so the
            // contains test above must come first.
            const json& value = body[key];
            if (value.is_string())
                *out = value.get<std::string>();
            else if (value.is_number_unsigned())
                *out = std::to_string(value.get<uint64_t>());
            else if (value.is_number_float())
                *out = value.dump();
            else
                return false;
            return true;
        };
        std::string seedText, precisionText;
        if (!text("seed", &seedText) || ReadSeedText(seedText, seed) != nullptr)
            return Refusal(400, std::string("seed: ") + kSeedMessage);
        if (!text("precision", &precisionText)
            || ReadPrecisionText(precisionText, precision) != nullptr)
            return Refusal(400, std::string("precision: ") + kPrecisionMessage);
        *exact = false;
        if (body.contains("exact") && !body["exact"].is_null()) {
            if (!body["exact"].is_boolean())
                return Refusal(400, "exact: true or false");
            *exact = body["exact"].get<bool>();
        }
        // Tested last because it needs both parsed values; a precision of 0 stands for none and
        // may go with exact.
        if (*exact && *precision > 0)
            return Refusal(400, std::string("exact: ") + kExactWithPrecisionMessage);
        return std::nullopt;
    }

    // Whether a START asks its runs to count each hand's final hands (the page's table is
    // open): true or false; absent or null is false.
    std::optional<Refusal> ReadFinalHands(const json& body, bool* finalHands)
    {
        *finalHands = false;
        if (!body.contains("final_hands") || body["final_hands"].is_null())
            return std::nullopt;
        if (!body["final_hands"].is_boolean())
            return Refusal(400, "final_hands: true or false");
        *finalHands = body["final_hands"].get<bool>();
        return std::nullopt;
    }

    double Seconds(Clock::duration duration)
    {
        return std::chrono::duration<double>(duration).count();
    }

} // namespace

Api::Api(const ServerLimits& limits, int threads)
    : sessions_(limits.maxSessions, limits.sessionIdle, threads)
    , maxRuns_(limits.maxRuns)
    , pool_(limits.maxRuns)
{
}

Api::~Api() { Shutdown(); }

// Cancels the runs going on, then waits for them. START tests stopping_ and joins active_ under
// the same mutex, so a run either is in the set here and gets its cancel, or is refused. The lock
// is released before the wait because FinishRun needs activeMutex_ to take its session out;
// waiting with it held would deadlock.
void Api::Shutdown()
{
    {
        std::lock_guard lock(activeMutex_);
        // The destructor calls this too, so a second call has to do nothing.
        if (stopping_)
            return;
        stopping_ = true;
        for (const auto& session : active_)
            RequestCancel(*session);
    }
    pool_.Shutdown(); // refuses new runs, waits for the cancelled ones
}

// Only sets an atomic flag, so it can be called without the session's mutex, as Shutdown does.
void Api::RequestCancel(Session& session) { session.shell.options.cancel.store(true); }

ApiReply Api::CreateSession()
{
    std::shared_ptr<Session> session = sessions_.Create();
    if (session == nullptr)
        return Refuse(429, "too many sessions are open; close a page or try again later");
    json games = json::array();
    // A game without a form procedure is still listed, marked unavailable; ChooseGame refuses it
    // by the same test.
    for (const GameInfo& game : AllGames())
        games.push_back({ { "name", game.name }, { "button", game.selectButton },
            { "template", game.templateId }, { "available", game.formProc != nullptr } });
    std::lock_guard lock(session->mutex);
    json body = StateJson(*session);
    // The token is added here and not in StateJson, so later state replies do not repeat it.
    body["token"] = session->token;
    body["games"] = std::move(games);
    return { 201, std::move(body) };
}

ApiReply Api::Template(std::string_view idText)
{
    // Digits only and at most five of them: the largest value, 99999, fits an int, so std::stoi
    // below can neither throw nor meet a sign. Leading zeros pass: "00132" finds template 132.
    if (idText.empty() || idText.size() > 5
        || idText.find_first_not_of("0123456789") != std::string_view::npos)
        return Refuse(404, "no such template");
    const DialogTemplate* found = FindTemplate(std::stoi(std::string(idText)));
    if (found == nullptr)
        return Refuse(404, "no such template");
    return { 200, TemplateToJson(*found) };
}

// The caller must hold the session's mutex. That alone does not cover a run, which changes the
// dialog without the mutex, so controls, output and figures are left out while the state is
// Running.
json Api::StateJson(Session& session)
{
    json body = {
        { "session", session.id },
        { "state", SessionStateName(session.state) },
        { "game", session.game != nullptr ? json(session.game->name) : json(nullptr) },
    };
    if (session.dialog != nullptr) {
        body["template"] = session.dialog->TemplateId();
        body["caption"] = session.dialog->Template().caption;
    }
    const bool running = session.state == SessionState::Running;
    if (!running && session.dialog != nullptr) {
        body["controls"] = ControlsToJson(*session.dialog);
        if (session.game != nullptr) {
            body["output"] = ToUtf8(session.dialog->Text(session.game->outputId));
            body["figures"] = FiguresToJson(session.shell.figures);
            // The control the message in the output pane is about, for the page to point at.
            const ControlState* field = session.shell.messageField != 0
                ? session.dialog->Find(session.shell.messageField)
                : nullptr;
            body["field"] = field != nullptr ? json(NameOf(*field)) : json(nullptr);
            // What `oddsmill run --format json` prints for this run, byte for byte, so that
            // the page exports the command line's file and not a re-encoding of its figures.
            if (session.shell.figures.valid)
                body["run_json"] = cli::RunFiguresJson(session.shell).dump(2) + "\n";
        }
    }
    if (session.hasRun) {
        const RunOptions& options = session.shell.options;
        const uint64_t done = options.progress.load();
        const uint64_t total = options.progressTotal.load();
        // A run going on is timed up to now, an ended one up to its end, so the figures stand
        // still afterwards.
        const double elapsed
            = Seconds((running ? Clock::now() : session.runEnded) - session.runStarted);
        const double rate = elapsed > 0 ? double(done) / elapsed : 0;
        json progress
            = { { "done", done }, { "total", total }, { "elapsed", elapsed }, { "rate", rate } };
        // Example: 400000 of 1000000 done in 2 seconds is a rate of 200000 and leaves 3 seconds.
        // The total is 0 until it is known; without the total >= done test the unsigned
        // subtraction would wrap to a huge number.
        progress["remaining"]
            = (rate > 0 && total >= done) ? json(double(total - done) / rate) : json(nullptr);
        progress["unit"] = options.exact ? "deals" : "trials"; // what done and total count
        body["progress"] = std::move(progress);
    }
    return body;
}

ApiReply Api::State(const std::shared_ptr<Session>& session)
{
    std::lock_guard lock(session->mutex);
    return { 200, StateJson(*session) };
}

// Called with the session's mutex held. Destroy is delivered first, while the form is still in
// place. After a close during a run, the id has already been removed once by the time this runs.
void Api::EndLaunch(Session& session)
{
    Deliver(session, MessageKind::Destroy);
    session.shell.currentForm = nullptr;
    session.state = SessionState::Ended;
    sessions_.Remove(session.id);
}

// A selection dialog that ended with a usable choice is replaced by that game's form. Anything
// else ends the launch: no choice, a game without a form or template, or the end of the form
// itself.
void Api::AfterDialogEnded(Session& session)
{
    if (session.state == SessionState::Selection) {
        const GameInfo* game = session.shell.gameChoice;
        const DialogTemplate* form = game != nullptr ? FindTemplate(game->templateId) : nullptr;
        if (game != nullptr && game->formProc != nullptr && form != nullptr) {
            ShowDialog(session, *form, game->formProc);
            session.game = game;
            session.state = SessionState::Form;
            return;
        }
    }
    EndLaunch(session);
}

// Expects the mutex held and the selection dialog showing. It presses the game's button as a user
// would, and the reply is built after any change of dialog, so it already carries the form's
// controls.
ApiReply Api::ChooseGame(const std::shared_ptr<Session>& session, const GameInfo& game)
{
    if (game.formProc == nullptr)
        return Refuse(409, std::string(game.name) + " is not available yet");
    Session& s = *session;
    const bool handled = Deliver(s, MessageKind::Command, game.selectButton);
    if (s.dialog->Ended())
        AfterDialogEnded(s);
    json body = StateJson(s);
    body["handled"] = handled;
    return { 200, std::move(body) };
}

ApiReply Api::Open(const std::shared_ptr<Session>& session, const json& body)
{
    if (!body.is_object() || !body.contains("game") || !body["game"].is_string())
        return Refuse(400, "open needs {\"game\": NAME}");
    const GameInfo* game = FindGame(body["game"].get<std::string>());
    if (game == nullptr)
        return Refuse(400, "unknown game: " + Describe(body["game"]));
    return OpenGame(session, *game);
}

ApiReply Api::OpenGame(const std::shared_ptr<Session>& session, const GameInfo& game)
{
    // Locked here because ChooseGame takes no lock: Command calls it with the mutex already held.
    std::lock_guard lock(session->mutex);
    if (session->state != SessionState::Selection)
        return Refuse(409, "a game is already open in this session");
    return ChooseGame(session, game);
}

ApiReply Api::Command(const std::shared_ptr<Session>& session, const json& body)
{
    std::lock_guard lock(session->mutex);
    Session& s = *session;
    if (!body.is_object() || !body.contains("id"))
        return Refuse(400, "a command needs {\"id\": ID, \"controls\": [...]}");
    if (s.state == SessionState::Ended)
        return Refuse(409, "the launch has ended");
    const json& ref = body["id"];
    // Compared at 64 bits, before any narrowing to int, so that a larger number cannot pass for
    // one of the two ids.
    const bool isCancel = ref.is_number_integer() && ref.get<int64_t>() == kIdCancel;
    const bool isDefault = ref.is_number_integer() && ref.get<int64_t>() == kIdOk;

    if (s.state == SessionState::Running) {
        if (!isCancel)
            return Refuse(409, "a run is in progress");
        // Closing the form ends the launch now; the run stops at its next block.
        RequestCancel(s);
        // The state stays Running until FinishRun sees this mark and ends the launch. The reply
        // below is therefore written by hand, since StateJson would still report a run.
        s.endAfterRun = true;
        sessions_.Remove(s.id);
        return { 200, json { { "session", s.id }, { "state", "ended" }, { "handled", true } } };
    }

    // Changes are only collected and checked here; they are applied once the command itself has
    // been accepted.
    std::vector<ControlChange> changes;
    if (auto refused
        = CheckControls(*s.dialog, body.contains("controls") ? body["controls"] : json(), changes))
        return Refuse(*refused);
    const ControlState* target = nullptr;
    if (!isCancel && !isDefault) {
        target = ResolveControl(*s.dialog, ref);
        if (target == nullptr)
            return Refuse(400, "unknown control: " + Describe(ref));
        const ControlKind kind = target->control->kind;
        if (kind != ControlKind::PushButton && kind != ControlKind::CheckBox)
            return Refuse(400, NameOf(*target) + " gives no command");
        if (!target->enabled)
            return Refuse(409, NameOf(*target) + " is disabled");
    }
    // Without a target, ref has already matched kIdCancel or kIdOk.
    const int id = target != nullptr ? target->control->id : int(ref.get<int64_t>());

    if (s.state == SessionState::Selection && target != nullptr) {
        if (const GameInfo* game = GameOfButton(id)) {
            ApplyControls(*s.dialog, changes);
            return ChooseGame(session, *game);
        }
    }
    if (s.state == SessionState::Form && s.game != nullptr && id == s.game->startId) {
        // Read into locals, so that a refused START leaves the options of the previous run, which
        // StateJson still reports from, as they were.
        std::optional<uint64_t> seed;
        double precision = 0;
        bool exact = false;
        if (auto refused = ReadRunOptions(body, &seed, &precision, &exact))
            return Refuse(*refused);
        bool finalHands = false;
        if (auto refused = ReadFinalHands(body, &finalHands))
            return Refuse(*refused);
        // The pool takes the run before anything changes, so a refusal changes nothing.
        s.shell.options.cancel.store(false);
        {
            // The cancel flag is cleared before the session joins active_. Clearing it afterwards
            // could wipe out a cancel that Shutdown had just set.
            std::lock_guard activeLock(activeMutex_);
            if (stopping_)
                return Refuse(409, "the server is stopping");
            // Joined before the job is submitted; otherwise a Shutdown in between would miss this
            // run.
            active_.insert(session);
        }
        // The job's shared pointer keeps the session alive even if it is removed from sessions_
        // during the run.
        auto job = [this, session] { FinishRun(session); };
        if (!pool_.TrySubmit(std::move(job))) {
            std::lock_guard activeLock(activeMutex_);
            active_.erase(session);
            return Refuse(429,
                std::to_string(maxRuns_)
                    + " runs are going on; press START again when one has ended");
        }
        // The run waits for this request to release the session before it begins.
        ApplyControls(*s.dialog, changes);
        s.shell.options.seed = seed;
        s.shell.options.precision = precision;
        s.shell.options.finalHands = finalHands;
        s.shell.options.exact = exact;
        // Zeroed before the reply is built, so it does not show the previous run's progress.
        s.shell.options.progress.store(0);
        s.shell.options.progressTotal.store(0);
        s.state = SessionState::Running;
        s.running.store(true);
        s.hasRun = true;
        s.runStarted = Clock::now();
        json reply = StateJson(s);
        reply["handled"] = true;
        return { 202, std::move(reply) };
    }

    ApplyControls(*s.dialog, changes);
    // Reset before the delivery, so that Taken below tells of this command alone.
    s.clipboard.Reset();
    const bool handled = Deliver(s, MessageKind::Command, id);
    if (s.dialog->Ended())
        AfterDialogEnded(s);
    json reply = StateJson(s);
    reply["handled"] = handled;
    if (s.clipboard.Taken())
        reply["clipboard"] = ToUtf8(s.clipboard.Text());
    return { 200, std::move(reply) };
}

// On a pool thread: the START command itself, then the session is back to its form.
void Api::FinishRun(const std::shared_ptr<Session>& session)
{
    Session& s = *session;
    int startId = 0;
    {
        // Waits for the request that started the run to have finished with the session.
        std::lock_guard lock(s.mutex);
        startId = s.game->startId;
    }
    // Delivered without the mutex, so that State and Cancel are answered during a long run.
    Deliver(s, MessageKind::Command, startId);
    {
        // In a scope of its own: holding activeMutex_ while waiting for the session's mutex would
        // reverse the order START uses and could deadlock.
        std::lock_guard activeLock(activeMutex_);
        active_.erase(session);
    }
    std::lock_guard lock(s.mutex);
    s.runEnded = Clock::now();
    s.running.store(false);
    s.state = SessionState::Form;
    // Set when the form was closed or the session deleted during the run; ending the launch had to
    // wait until the dialog was free again.
    if (s.endAfterRun)
        EndLaunch(s);
}

ApiReply Api::Cancel(const std::shared_ptr<Session>& session)
{
    std::lock_guard lock(session->mutex);
    if (session->state != SessionState::Running)
        return Refuse(409, "no run is in progress");
    RequestCancel(*session);
    // Still reports Running: the session returns to its form only when the run has stopped, and
    // unlike Delete this keeps it open.
    json body = StateJson(*session);
    body["cancelling"] = true;
    return { 202, std::move(body) };
}

ApiReply Api::Delete(const std::shared_ptr<Session>& session)
{
    std::lock_guard lock(session->mutex);
    if (session->state == SessionState::Running) {
        RequestCancel(*session);
        session->endAfterRun = true;
        sessions_.Remove(session->id);
    } else if (session->state != SessionState::Ended) {
        // A session already ended skips both branches, so deleting it again gives the same reply.
        EndLaunch(*session);
    }
    return { 200, json { { "session", session->id }, { "state", "ended" } } };
}

} // namespace oddsmill::web
