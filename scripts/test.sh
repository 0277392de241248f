#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh -DNETTAL_BUILD_TESTS=ON
# Unformatted sources fail the run: `cmake --build build --target format` formats them.
cmake --build build --target format-check
# The real-kernel test makes its own network namespaces where it may and skips elsewhere.
cd build
ctest --output-on-failure --no-tests=error -j"$(nproc)" --timeout 600
