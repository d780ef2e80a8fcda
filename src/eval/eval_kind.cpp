/*
 * Adapts the evaluators and describers to the common function signatures of EvalKind, so callers
 * can use them through its pointers.
 */
#include "eval/eval_kind.h"

#include "eval/describe.h"
#include "eval/evaluators.h"

namespace oddsmill {

uint32_t EvaluateHighKind(const Card* const* cards, int) { return EvaluateHigh(cards); }

uint32_t EvaluateDeuceToSevenKind(const Card* const* cards, int)
{
    return EvaluateDeuceToSeven(cards);
}

uint32_t EvaluateLowEightKind(const Card* const* cards, int count)
{
    // Equal ranks set the same bit, so paired cards count once towards a low.
    RankMask ranks = 0;
    for (int i = 0; i < count; ++i)
        ranks |= RankMask(1u << cards[i]->rank);
    return EvaluateLowEight(ranks);
}

std::string DescribeHighKind(uint32_t value) { return DescribeHigh(value); }
std::string DescribeDeuceToSevenKind(uint32_t value) { return DescribeDeuceToSeven(value); }
std::string DescribeLowEightKind(uint32_t value) { return DescribeLowEight(uint16_t(value)); }

} // namespace oddsmill
