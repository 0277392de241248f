#pragma once

// What the world tests share: seeded random sequences run until the first that disagrees with
// the model, and the steps taken so far for the message of a mismatch.

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace nettal::test {

// The steps of one sequence, numbered in the order they were taken.
class StepTrace {
public:
    void add(std::string step) { steps_.push_back(std::move(step)); }
    void clear() { steps_.clear(); }
    std::string text() const;

private:
    std::vector<std::string> steps_;
};

// <prefix>_SEED=<seed> in the environment runs the sequence of that seed alone (the seed is in
// the message of a mismatch); <prefix>_SEQUENCES sets how many run.
struct WorldRuns {
    const char* prefix;
    std::uint64_t firstSeed;
    int sequences;
};

struct WorldOutcome {
    int sequences = 0;
    int mismatches = 0;
};

// Runs sequence(random) for one seed after the other, each generator seeded afresh, and stops
// at the first sequence with a failure.
WorldOutcome RunWorlds(const WorldRuns& defaults, const std::function<void(std::mt19937_64& random)>& sequence);

} // namespace nettal::test
