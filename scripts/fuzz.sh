#!/usr/bin/env bash
# Builds the libFuzzer targets with clang 16 (preset "fuzz") and runs each for a bounded time on
# its corpus, with inputs up to the client's reply limit (8 MiB).
# Usage: scripts/fuzz.sh [SECONDS_PER_TARGET] [TARGET...]   (default 180, all targets)
# New inputs go to build/fuzz/corpus/<target>; crashes to build/fuzz/artifacts/. The committed
# corpora in fuzz/corpus/ are only read.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-${FUZZ_SECONDS:-180}}"
# engine::net::kDefaultMaxReplyBytes: the largest reply that reaches the decoder.
max_len=$((8 * 1024 * 1024))
[ $# -gt 0 ] && shift
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(reply save layout patch archive)

# The compiler is not part of install-deps.sh: CI builds with gcc and needs none of this.
bash scripts/install-deps.sh
missing=()
for p in clang-16 libclang-rt-16-dev; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)" --target "${targets[@]/#/fuzz_}"

mkdir -p build/fuzz/artifacts
# The targets keep their files under the temporary folder and the save is flushed on every input:
# in memory when the machine has a tmpfs.
[ -d /dev/shm ] && [ -w /dev/shm ] && export TMPDIR=/dev/shm
status=0
for t in "${targets[@]}"; do
  mkdir -p "build/fuzz/corpus/$t"
  echo "== fuzz_$t for ${seconds}s"
  if ! build/fuzz/bin/fuzz_"$t" -max_total_time="$seconds" -max_len="$max_len" -print_final_stats=1 \
      -artifact_prefix="build/fuzz/artifacts/$t-" "build/fuzz/corpus/$t" "fuzz/corpus/$t" \
      > "build/fuzz/fuzz_$t.log" 2>&1; then
    echo "fuzz_$t FAILED; see build/fuzz/fuzz_$t.log and build/fuzz/artifacts/"
    status=1
  fi
  grep -E '^(#[0-9]+[[:space:]]+DONE|stat::number_of_executed_units)' "build/fuzz/fuzz_$t.log" || true
done
exit $status
