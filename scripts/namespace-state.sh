#!/usr/bin/env bash
# Lists the variables of namespace scope and the static locals that the program's libraries
# keep in writable memory (after a build): the state that outlives a call outside the state
# objects. Constant tables built at start (lists of texts) are in the list too, since they live
# in writable memory until made; the places of the state slots' types are left out (each is set
# once). Usage: bash scripts/namespace-state.sh [BUILD_DIR]
set -euo pipefail
build=${1:-build}
for lib in "$build"/libnettal_*.a; do
  nm -C --defined-only "$lib" 2>/dev/null | grep -E '^[0-9a-f]+ [bBdD] ' || true
done | grep -vE 'guard variable|vtable|typeinfo|qt_meta|staticMetaObject|__|\.L|_GLOBAL__|qInitResources|qt_resource|dummy|initializer|StateSlots::indexOf' \
  | awk '{ $1 = ""; $2 = ""; sub(/^  /, ""); print }' | sort -u
