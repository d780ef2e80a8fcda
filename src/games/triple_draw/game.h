// Deuce-to-seven triple draw as the shell and the front ends see it.
#pragma once

#include "app/games.h"
#include "games/triple_draw/triple_draw.h"

namespace oddsmill {

// The record below refers to this array by name, so it has to be declared first.
inline constexpr EvalKind kTripleDrawEvalKinds[] = { kDeuceToSevenEvalKind };

// TripleDrawFormProc hands this same record to HandleFormMessage, so the ids must match the
// controls of the form's template. benchTrials is text, as in the trials box, and stays within the
// engine's trial range.
inline constexpr GameInfo kTripleDrawGame = {
    .name = "triple-draw",
    .label = "2-7 triple draw",
    .selectButton = 1021,
    .templateId = kTripleDrawTemplate,
    .formProc = TripleDrawFormProc,
    .outputId = triple_draw_ids::kOutput,
    .trialsId = triple_draw_ids::kTrials,
    .drawsId = triple_draw_ids::kDraws,
    .startId = triple_draw_ids::kStart,
    .exampleId = triple_draw_ids::kExample,
    .clearId = triple_draw_ids::kClear,
    .copyPlainId = triple_draw_ids::kCopyPlain,
    .copyForumId = triple_draw_ids::kCopyForum,
    .benchTrials = "10000000",
    .evalKinds = kTripleDrawEvalKinds,
};

} // namespace oddsmill
