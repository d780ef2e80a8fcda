/*
 * Adapts the four-card evaluator and its text description to the signatures that the table of
 * evaluation kinds expects.
 */
#include "games/badugi/game.h"

#include "app/report.h"
#include "games/badugi/evaluator.h"

namespace oddsmill {

uint32_t EvaluateBadugiKind(const Card* const* cards, int) { return EvaluateBadugi(cards); }

std::string DescribeBadugiKind(uint32_t value)
{
    char text[kLineCapacity];
    DescribeBadugiValue(value, text, sizeof text);
    return text;
}

} // namespace oddsmill
