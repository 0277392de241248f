#pragma once

namespace nettal {

// A value axis range cut into equal steps of a readable size (1, 1.5, 2, 2.5, 3, 4, 5, 6 or 8
// times a power of ten).
struct ValueScale {
    double lower = 0;
    double upper = 0;
    double step = 0;
};

// The smallest such scale of exactly `divisions` steps that holds zero, low and high.
ValueScale ChooseValueScale(double low, double high, int divisions);

// The decimals a label needs to tell the steps apart (0 for whole steps).
int DecimalsForStep(double step);

} // namespace nettal
