#!/usr/bin/env bash
# Window smoke test: the client in a real window on a virtual X display walks the login screen by
# mouse (the X server delivers the clicks, as from a player), and a capture of the window must
# match the headless screenshot of the same steps: at one window pixel a point, and at the
# window's default size (half that), where text is drawn with fonts of another size. Skips (exit 77) when Xvfb, xdotool or xwd is
# missing or the display cannot start. The window runs on the wall clock, which a busy machine
# slows at will: each step waits until the window shows what the headless run showed before it
# (with a generous bound), never for a fixed time.
#   window_smoke.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
src=$2
bin=$build/bin

skip() {
  echo "skipped: $*"
  exit 77
}
for tool in Xvfb xdotool xwd; do
  command -v "$tool" >/dev/null || skip "$tool is not installed (scripts/install-deps.sh installs it)"
done

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# The display: large enough for the content area at its own size (one window pixel a point).
Xvfb -displayfd 3 -screen 0 800x1400x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
for _ in $(seq 50); do
  [ -s "$work/display" ] && break
  kill -0 "${pids[0]}" 2>/dev/null || break
  sleep 0.1
done
[ -s "$work/display" ] || skip "Xvfb cannot start: $(tail -n 1 "$work/xvfb.log" 2>/dev/null)"
export DISPLAY=":$(cat "$work/display")"

"$bin/devserver" --port 0 --fixtures "$src/devserver/fixtures" --settings "$src/devserver/dev-settings.json" \
  >"$work/devserver.out" 2>&1 &
pids+=($!)
port=""
for _ in $(seq 100); do
  # The server's output may not be there yet (its redirect is made in the background).
  port=$(sed -n 's/^listening on 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$work/devserver.out" 2>/dev/null || true)
  [ -n "$port" ] && break
  sleep 0.1
done
[ -n "$port" ] || { cat "$work/devserver.out"; echo "the local server did not start"; exit 1; }
key=$(sed -n 's/.*"wireKey" *: *"\([^"]*\)".*/\1/p' "$src/devserver/dev-settings.json")
cat >"$work/client.json" <<EOF
{"lineUrl": "http://127.0.0.1:$port/Lines_KORVAST/lines", "areaRankHosts": ["127.0.0.1"],
 "wireKey": "$key", "isOurSDK": 1, "canPrint": 0}
EOF

# The steps: the account box opens on its register tab; a click on the login tab switches it.
tab_x=515
tab_y=467
cat >"$work/steps.script" <<EOF
wait 4000
shot before.png
tap $tab_x $tab_y
wait 1500
shot headless.png
EOF
# Headless as everywhere else: no display (SDL's dummy video driver).
env -u DISPLAY SDL_AUDIODRIVER=dummy "$bin/client" --settings "$work/client.json" --data-dir "$work/headless-data" \
  --headless --script "$work/steps.script" --shots "$work" >"$work/headless.log" 2>&1 ||
  { cat "$work/headless.log"; echo "the headless run failed"; exit 1; }

out=$build/window-smoke
mkdir -p "$out"
cp "$work/headless.png" "$out/headless.png"

# Captures the window until it matches a headless screenshot, at most `bound` seconds; the last
# difference is kept for a look when it never does.
#   until_shown WID NAME SHOT.png BOUND DIFF.png
until_shown() {
  local wid=$1 name=$2 shot=$3 bound=$4 diff=$5
  local deadline=$((SECONDS + bound))
  while :; do
    if xwd -silent -id "$wid" -out "$work/window-$name.xwd" 2>/dev/null &&
      "$bin/window_compare" "$work/window-$name.xwd" "$shot" "$diff" >"$work/compare-$name.log" 2>&1; then
      return 0
    fi
    [ "$SECONDS" -lt "$deadline" ] || { cat "$work/compare-$name.log"; return 1; }
    sleep 0.5
  done
}

# The client went: its log and how it ended.
client_ended() {
  local client=$1 name=$2 when=$3 status=0
  wait "$client" 2>/dev/null || status=$?
  cat "$work/window-$name.log"
  echo "$name: the client ended $when (exit status $status)"
  exit 1
}

# One window run: the client in a window of the given size (the default one when empty), the
# same click at the content point of the tab, a capture compared with the headless screenshot.
window_run() {
  local name=$1 size=$2 scale_num=$3 scale_den=$4
  SDL_AUDIODRIVER=dummy "$bin/client" --settings "$work/client.json" --data-dir "$work/window-data-$name" \
    >"$work/window-$name.log" 2>&1 &
  local client=$!
  pids+=("$client")
  # A search fails outright when a window it meets goes meanwhile (the last run's, or one the
  # client makes and drops while it starts): searched again until the window is there.
  local wid="" deadline=$((SECONDS + 60))
  while :; do
    wid=$(xdotool search --onlyvisible --pid "$client" 2>/dev/null | head -n 1 || true)
    [ -n "$wid" ] && break
    [ "$(ps -o stat= -p "$client" 2>/dev/null | cut -c1)" = Z ] && client_ended "$client" "$name" "before its window"
    kill -0 "$client" 2>/dev/null || client_ended "$client" "$name" "before its window"
    [ "$SECONDS" -lt "$deadline" ] || { cat "$work/window-$name.log"; echo "$name: the client opened no window"; exit 1; }
    sleep 0.2
  done
  # All of it on the display (a dump holds only what the display shows).
  xdotool windowmove "$wid" 0 0
  [ -n "$size" ] && xdotool windowsize "$wid" $size
  # The launch, the route request and the box's pop-in: the click only once the box stands where
  # the headless run had it.
  if ! until_shown "$wid" "$name" "$work/before.png" 90 "$out/difference-$name-before.png"; then
    kill -0 "$client" 2>/dev/null || { cat "$work/window-$name.log"; echo "$name: the client ended early"; exit 1; }
    echo "$name: the window never showed the account box (see $out/difference-$name-before.png)"
    exit 1
  fi
  xdotool mousemove --window "$wid" $((tab_x * scale_num / scale_den)) $((tab_y * scale_num / scale_den)) click 1
  local shown=0
  until_shown "$wid" "$name" "$work/headless.png" 30 "$out/difference-$name.png" && shown=1
  kill -0 "$client" 2>/dev/null || { cat "$work/window-$name.log"; echo "$name: the client ended after the click"; exit 1; }
  kill "$client" 2>/dev/null || true
  wait "$client" 2>/dev/null || true
  if [ "$shown" = 1 ]; then
    echo "$name: the window matches the headless screenshot"
  else
    echo "$name: the window differs from the headless screenshot (see $out/difference-$name.png)"
    exit 1
  fi
}

# One window pixel a content point, so the capture and the screenshot have the same size; then
# the window as it opens, half that: its text is drawn with fonts of half the size, whole.
window_run full "750 1334" 1 1
window_run default "" 1 2
