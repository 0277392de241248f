#include "ui/history/chart/value_scale.h"

#include <algorithm>
#include <cmath>

namespace nettal {

namespace {

constexpr double Mantissas[] = {1.0, 1.5, 2.0, 2.5, 3.0, 4.0, 5.0, 6.0, 8.0, 10.0};

// The smallest readable step not below wanted (wanted > 0).
double ReadableStepAtLeast(double wanted)
{
    const double magnitude = std::pow(10.0, std::floor(std::log10(wanted)));
    for (double m : Mantissas) {
        // A little slack, so that a step of exactly 2 * 10^k is not pushed to 2.5 by rounding.
        if (m * magnitude >= wanted * (1 - 1e-12))
            return m * magnitude;
    }
    return 10.0 * magnitude;
}

// The next readable step above step.
double NextReadableStep(double step) { return ReadableStepAtLeast(step * (1 + 1e-9)); }

} // namespace

ValueScale ChooseValueScale(double low, double high, int divisions)
{
    divisions = std::max(divisions, 1);
    low = std::min(low, 0.0);
    high = std::max(high, 0.0);
    if (!std::isfinite(low) || !std::isfinite(high))
        return {0, static_cast<double>(divisions), 1};
    const double span = high - low;
    double step = span > 0 ? ReadableStepAtLeast(span / divisions) : 1.0;
    // A step that fits the span may still need one more notch once the lower end is put on a
    // whole step; a few rounds always settle it.
    for (int round = 0; round < 8; ++round) {
        const double lower = std::floor(low / step + 1e-9) * step;
        const double upper = lower + divisions * step;
        if (upper >= high * (1 - 1e-12) || upper >= high)
            return {lower == 0 ? 0.0 : lower, upper, step};
        step = NextReadableStep(step);
    }
    const double lower = std::floor(low / step + 1e-9) * step;
    return {lower, lower + divisions * step, step};
}

int DecimalsForStep(double step)
{
    if (!(step > 0) || !std::isfinite(step))
        return 0;
    int decimals = 0;
    // 2.5 * 10^-k needs one more place than its power of ten.
    while (decimals < 10 && std::abs(step - std::round(step)) > step * 1e-9) {
        step *= 10;
        ++decimals;
    }
    return decimals;
}

} // namespace nettal
