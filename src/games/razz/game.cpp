#include "games/razz/game.h"

#include "app/report.h"
#include "games/razz/evaluator.h"

namespace oddsmill {

uint32_t EvaluateRazzKind(const Card* const* cards, int count)
{
    BuildRazzTables(); // the front end builds only the RankTables
    return EvaluateRazz(cards, count);
}

std::string DescribeRazzKind(uint32_t value)
{
    char text[kLineCapacity];
    DescribeRazzValue(value, text, sizeof text);
    return text;
}

} // namespace oddsmill
