// Seven card stud high-low eight-or-better as the shell and the front ends see it.
#pragma once

#include "app/games.h"
#include "games/stud_hilo/stud_hilo.h"
#include "games/stud_range/stud_input.h"

namespace oddsmill {

inline constexpr EvalKind kStudHiLoEvalKinds[] = { kLowEightEvalKind };

inline constexpr GameInfo kStudHiLoGame = {
    .name = "stud-hilo",
    .label = "7 card stud/8",
    .selectButton = 1020,
    .templateId = kStudHiLoTemplate,
    .formProc = StudHiLoFormProc,
    .outputId = stud_hilo_ids::kOutput,
    .trialsId = stud_ids::kTrials,
    .drawsId = 0,
    .startId = stud_hilo_ids::kStart,
    .exampleId = stud_hilo_ids::kExample,
    .clearId = stud_hilo_ids::kClear,
    .copyPlainId = stud_hilo_ids::kCopyPlain,
    .copyForumId = stud_hilo_ids::kCopyForum,
    .benchTrials = "10000000",
    .evalKinds = kStudHiLoEvalKinds,
};

} // namespace oddsmill
