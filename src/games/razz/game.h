// Razz as the shell and the front ends see it.
#pragma once

#include <string>

#include "app/games.h"
#include "games/razz/evaluator.h"
#include "games/razz/razz.h"
#include "games/stud_range/stud_input.h"

namespace oddsmill {

// `oddsmill eval razz`: the best ace-to-five low of five to seven cards, described by its
// cards ("8-6-4-3-2 low") or its pairs.
uint32_t EvaluateRazzKind(const Card* const* cards, int count);
std::string DescribeRazzKind(uint32_t value);

inline constexpr EvalKind kRazzEvalKinds[] = {
    { "razz", kRazzMinCards, kRazzMaxCards, EvaluateRazzKind, DescribeRazzKind },
};

inline constexpr GameInfo kRazzGame = {
    .name = "razz",
    .label = "7 card razz",
    .selectButton = 1022,
    .templateId = kRazzTemplate,
    .formProc = RazzFormProc,
    .outputId = razz_ids::kOutput,
    .trialsId = stud_ids::kTrials,
    .drawsId = 0,
    .startId = razz_ids::kStart,
    .exampleId = razz_ids::kExample,
    .clearId = razz_ids::kClear,
    .copyPlainId = razz_ids::kCopyPlain,
    .copyForumId = razz_ids::kCopyForum,
    .benchTrials = "10000000",
    .evalKinds = kRazzEvalKinds,
};

} // namespace oddsmill
