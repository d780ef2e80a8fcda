// One launch: the tables it needs, its field reads and its run control.
#include "app/shell.h"

#include "eval/rank_tables.h"

namespace oddsmill {

Shell::Shell(std::span<const GameInfo> games)
    : offeredGames(games)
{
    // Built once per process; later launches find them ready.
    BuildRankTables();
}

char16_t* Shell::ReadField(int id)
{
    // Without an open form every field reads empty, so a stray read never sees old text.
    if (currentForm == nullptr)
        inputText[0] = u'\0';
    else
        currentForm->GetText(id, inputText, kInputTextSize);
    return inputText;
}

uint32_t Shell::ReadUnsigned(int id, bool* ok)
{
    if (currentForm == nullptr) {
        if (ok != nullptr)
            *ok = false;
        return 0;
    }
    return currentForm->GetUnsigned(id, ok);
}

RunControl Shell::BeginRun(uint64_t trials)
{
    // The cancel flag is left as it is: the front end clears it when it starts the run, so a
    // cancel that comes while the form is still being read is not lost.
    options.progress.store(0);
    options.progressTotal.store(trials);
    RunControl control;
    control.threads = options.threads;
    control.progress = &options.progress;
    control.cancel = &options.cancel;
    control.afterBlock = options.afterBlock;
    control.finalHands = options.finalHands;
    control.exact = options.exact;
    control.progressTotal = &options.progressTotal;
    return control;
}

void Shell::Reseed(uint64_t newSeed)
{
    rng = Rng::FromSeed(newSeed);
    seed = newSeed;
    seedRuns = 0;
}

} // namespace oddsmill
