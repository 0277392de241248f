#include "ui/history/chart/value_scale.h"

#include <gtest/gtest.h>

namespace nettal {
namespace {

TEST(ValueScaleTest, TenReadableStepsFromZeroOrBelowHoldEveryValue)
{
    const struct {
        double low, high;
        double lower, upper, step;
    } cases[] = {
        {0, 100, 0, 100, 10},
        {0, 101, 0, 150, 15},
        {0, 1, 0, 1, 0.1},
        {0, 0.9766, 0, 1, 0.1},
        {100, 250, 0, 250, 25}, // zero stays on the scale
        {-50, 200, -50, 200, 25},
        {-30, 210, -30, 270, 30}, // the lower end on a whole step needs a larger step
        {0, 1073741824, 0, 1500000000, 150000000},
        {0, 5300, 0, 6000, 600},
        {0, 0, 0, 10, 1}, // nothing to show still gives ten divisions
        {-3, -1, -3, 0, 0.3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.low << ".." << c.high);
        const ValueScale s = ChooseValueScale(c.low, c.high, 10);
        EXPECT_DOUBLE_EQ(s.lower, c.lower);
        EXPECT_DOUBLE_EQ(s.upper, c.upper);
        EXPECT_DOUBLE_EQ(s.step, c.step);
        EXPECT_NEAR((s.upper - s.lower) / s.step, 10, 1e-9);
    }
}

TEST(ValueScaleTest, LabelsShowTheDecimalsTheirStepNeeds)
{
    const std::pair<double, int> cases[] = {{10, 0}, {1, 0}, {2.5, 1}, {0.1, 1}, {0.25, 2}, {0.0025, 4}, {25, 0}};
    for (const auto& [step, decimals] : cases)
        EXPECT_EQ(DecimalsForStep(step), decimals) << step;
}

} // namespace
} // namespace nettal
