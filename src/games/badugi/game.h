// Badugi as the shell and the front ends see it.
#pragma once

#include <string>

#include "app/games.h"
#include "games/badugi/badugi.h"

namespace oddsmill {

// `oddsmill eval badugi`: the value of exactly four cards, described by its cards.
uint32_t EvaluateBadugiKind(const Card* const* cards, int count);
std::string DescribeBadugiKind(uint32_t value);

inline constexpr EvalKind kBadugiEvalKinds[] = {
    { "badugi", kBadugiHandSize, kBadugiHandSize, EvaluateBadugiKind, DescribeBadugiKind },
};

inline constexpr GameInfo kBadugiGame = {
    .name = "badugi",
    .label = "Badugi",
    .selectButton = 1018,
    .templateId = kBadugiTemplate,
    .formProc = BadugiFormProc,
    .outputId = badugi_ids::kOutput,
    .trialsId = badugi_ids::kTrials,
    .drawsId = badugi_ids::kDraws,
    .startId = badugi_ids::kStart,
    .exampleId = badugi_ids::kExample,
    .clearId = badugi_ids::kClear,
    .copyPlainId = badugi_ids::kCopyPlain,
    .copyForumId = badugi_ids::kCopyForum,
    .benchTrials = "10000000",
    .evalKinds = kBadugiEvalKinds,
};

} // namespace oddsmill
