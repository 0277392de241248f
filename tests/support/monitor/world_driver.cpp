/*
 * Runs a test's random sequence under consecutive seeds until one fails, and formats the steps a
 * test has noted for its failure message. The environment variables named after the prefix
 * override the defaults.
 */
#include "support/monitor/world_driver.h"

#include <QString>

#include <gtest/gtest.h>

#include <sstream>

namespace nettal::test {

std::string StepTrace::text() const
{
    std::ostringstream out;
    out << "after these steps:";
    for (std::size_t i = 0; i < steps_.size(); ++i)
        out << "\n  " << i + 1 << ". " << steps_[i];
    return out.str();
}

WorldOutcome RunWorlds(const WorldRuns& defaults, const std::function<void(std::mt19937_64& random)>& sequence)
{
    const std::string prefix = defaults.prefix;
    const std::string seedVariable = prefix + "_SEED";
    const std::string sequencesVariable = prefix + "_SEQUENCES";
    const bool oneSeed = qEnvironmentVariableIsSet(seedVariable.c_str());
    const std::uint64_t firstSeed =
        oneSeed ? qEnvironmentVariable(seedVariable.c_str()).toULongLong() : defaults.firstSeed;
    // Zero when the variable is unset or not a number, and then the default count applies.
    const int asked = qEnvironmentVariableIntValue(sequencesVariable.c_str());
    WorldOutcome outcome;
    outcome.sequences = oneSeed ? 1 : asked > 0 ? asked : defaults.sequences;
    // With first seed 100 and three sequences the seeds are 100, 101 and 102. A failure at 101
    // ends the loop with mismatches 1, while outcome.sequences stays 3.
    for (int s = 0; s < outcome.sequences && outcome.mismatches == 0; ++s) {
        const std::uint64_t seed = firstSeed + static_cast<std::uint64_t>(s);
        std::mt19937_64 random(seed);
        {
            SCOPED_TRACE("seed " + std::to_string(seed) + " (" + seedVariable + "=" + std::to_string(seed) + ")");
            sequence(random);
        }
        // This looks at the whole current test, so a failure recorded before RunWorlds() also
        // stops it after one sequence.
        if (::testing::Test::HasFailure())
            ++outcome.mismatches;
    }
    return outcome;
}

} // namespace nettal::test
