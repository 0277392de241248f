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
cd ..
# The fuzz targets: a clang build of their own (only they and the libraries they link), each
# run for 20,000 inputs from its seed corpus. Longer: `bash scripts/fuzz.sh 600`.
cmake -S . -B build-fuzz -DNETTAL_FUZZ=ON -DNETTAL_BUILD_TESTS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++-14 >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target fuzz
(cd build-fuzz && ctest -L fuzz --output-on-failure --no-tests=error -j"$(nproc)")
