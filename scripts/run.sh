#!/usr/bin/env bash
# Builds the client and runs it against the local server: in a window when a display is available,
# otherwise headless through scripts/demo.script with screenshots in shots/.
#   bash scripts/run.sh [--plain] [client arguments...]
# --plain runs in plain mode (readable "light=" bodies and debug printing).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

plain=0
if [ "${1:-}" = "--plain" ]; then
  plain=1
  shift
fi

bash scripts/install-deps.sh
cmake --preset dev >/dev/null
cmake --build --preset dev -j "$(nproc)"

bin="$root/build/dev/bin"
work=$(mktemp -d)
server_pid=""
cleanup() {
  if [ -n "$server_pid" ]; then
    kill "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# In a window the world lasts from run to run (build/dev/devserver-world); the headless road of a new
# player starts a new one each time.
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  world="$root/build/dev/devserver-world"
else
  world="$work/world"
fi
"$bin/devserver" --port 0 --fixtures "$root/devserver/fixtures" --settings "$root/devserver/dev-settings.json" \
  --record "$root/build/dev/devserver-record.jsonl" --data "$world" >"$work/devserver.out" 2>&1 &
server_pid=$!

port=""
for _ in $(seq 100); do
  port=$(sed -n 's/^listening on 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$work/devserver.out")
  [ -n "$port" ] && break
  if ! kill -0 "$server_pid" 2>/dev/null; then
    cat "$work/devserver.out" >&2
    echo "run: the local server did not start" >&2
    exit 1
  fi
  sleep 0.1
done
if [ -z "$port" ]; then
  echo "run: the local server did not report its port" >&2
  exit 1
fi
echo "run: local server on 127.0.0.1:$port (world in $world, requests recorded in build/dev/devserver-record.jsonl)"

# Client settings pointing every server at the local one, with the development wire key.
settings="$work/client.json"
python3 - "$root/devserver/dev-settings.json" "$settings" "$port" "$plain" <<'PY'
import json, sys
server_settings, out, port, plain = sys.argv[1:5]
with open(server_settings) as f:
    key = json.load(f)["wireKey"]
host = "127.0.0.1:" + port
with open(out, "w") as f:
    json.dump({
        "lineUrl": "http://" + host + "/Lines_KORVAST/lines",
        "testLineUrls": ["http://" + host + "/Lines_KORVAST/lines"],
        "logUploadHost": host,
        "logUploadTestHost": host,
        "areaRankHosts": ["127.0.0.1"],
        "wireKey": key,
        "canPrint": int(plain),
        "isOurSDK": 1,
        "testNet": 0,
        "testPay": 0,
    }, f, indent=2)
PY

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  "$bin/client" --settings "$settings" "$@"
else
  mkdir -p "$root/shots"
  "$bin/client" --settings "$settings" --data-dir "$work/data" --headless --script "$root/scripts/demo.script" --shots "$root/shots/" "$@"
  echo "run: screenshots in shots/"
fi
