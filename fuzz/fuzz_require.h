#pragma once

#include <cstdlib>

namespace nettal::fuzz {

// A property that does not hold ends the run as a crash does, so that libFuzzer keeps the input.
inline void Require(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace nettal::fuzz
