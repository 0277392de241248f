#!/usr/bin/env bash
# Installs what is missing, builds Nettal and starts it (arguments pass to Nettal).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh -DNETTAL_BUILD_TESTS=OFF
exec ./build/nettal "$@"
