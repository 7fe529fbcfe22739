#!/usr/bin/env bash
# Installs dependencies, then builds and runs every test twice: in the `dev` build and in the
# `asan` build (address, undefined-behaviour and leak sanitizers). Extra arguments go to ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs="${JOBS:-$(nproc)}"
for preset in dev asan; do
    echo "== $preset"
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j "$jobs"
    ctest --preset "$preset" -j "$jobs" "$@"
done
