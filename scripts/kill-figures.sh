#!/usr/bin/env bash
# The kill figures: the real program killed at random moments while monitoring at 1, 5 and
# 10 s polls, and in the moments of a reset with a backup. Prints, per poll, how many kills and
# the loss of counted traffic per kill (p50/p90/max, in seconds of what the line carried), and
# the reset's kills; each run fails when a start lost or duplicated a record or lost more than
# the journal's interval allows.
# Usage: scripts/kill-figures.sh [kills per poll, default 100]   (about 4 min per 100 kills)
set -euo pipefail
cd "$(dirname "$0")/.."
kills=${1:-100}
if [ ! -f build/CMakeCache.txt ]; then
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNETTAL_BUILD_TESTS=ON >/dev/null
fi
cmake --build build -j"$(( $(nproc) < 4 ? $(nproc) : 4 ))" --target test_kill nettal_answering >/dev/null
status=0
# One poll at a time: the programs of one run share the machine only with each other.
for poll in 1s 5s 10s; do
  NETTAL_KILLS_PER_POLL=$kills build/tests/test_kill --gtest_filter="Polls/KillAtPolls.*/$poll" 2>/dev/null \
    | grep -E '^(poll |worker |.*Failure)' || status=1
done
build/tests/test_kill --gtest_filter='KillTest.KillsDuringTheBackupAndTheReset*' 2>/dev/null \
  | grep -E '^(kills: |worker |.*Failure|\[  (PASSED|FAILED))' | sed 's/^kills:/reset: kills:/' || status=1
exit $status
