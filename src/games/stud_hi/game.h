// Seven card stud high as the shell and the front ends see it.
#pragma once

#include "app/games.h"
#include "games/stud_hi/stud_hi.h"
#include "games/stud_range/stud_input.h"

namespace oddsmill {

inline constexpr EvalKind kStudHiEvalKinds[] = { kHighEvalKind };

inline constexpr GameInfo kStudHiGame = {
    .name = "stud-hi",
    .label = "7 card stud hi",
    .selectButton = 1019,
    .templateId = kStudHiTemplate,
    .formProc = StudHiFormProc,
    .outputId = stud_hi_ids::kOutput,
    .trialsId = stud_ids::kTrials,
    .drawsId = 0,
    .startId = stud_hi_ids::kStart,
    .exampleId = stud_hi_ids::kExample,
    .clearId = stud_hi_ids::kClear,
    .copyPlainId = stud_hi_ids::kCopyPlain,
    .copyForumId = stud_hi_ids::kCopyForum,
    .benchTrials = "10000000",
    .evalKinds = kStudHiEvalKinds,
};

} // namespace oddsmill
