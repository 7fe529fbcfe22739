#!/usr/bin/env bash
# The tour: builds the client and opens every registered screen headless against the local
# server, one picture a screen in shots/tour/<screen name>.png; names every screen that failed.
#   bash scripts/tour.sh [screen ...]      only the screens named
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

cmake --preset dev >/dev/null
cmake --build --preset dev -j 4 --target tour assets >/dev/null
rm -rf "$root/shots/tour"
mkdir -p "$root/shots/tour"
cd "$root/build/dev"
if ./bin/tour --shots "$root/shots/tour" "$@"; then
  echo "tour: every screen opened and closed; look at each picture in shots/tour/"
else
  echo "tour: some screens failed (above)" >&2
  exit 1
fi
