#!/usr/bin/env bash
# The real window under Xvfb on the demo game: a Chinese name typed on the
# desktop's keyboard (text input, as an input method delivers it) reaches
# the name entry, and after OK the first event of day one runs.
# Arguments: game binary, the demo folder the build made (copied first).
set -euo pipefail
game_bin=$(realpath "$1")
work=$(mktemp -d)
. "$(dirname "$0")/display.sh"
trap 'kill ${xvfb_pid:-} 2>/dev/null || true; kill ${game_pid:-} 2>/dev/null || true; rm -rf "$work"' EXIT
fail() { echo "name entry window test: $*"; cat "$work/game.log" 2>/dev/null; exit 1; }

copy_demo "$2"

start_display 1280x1024

# The script waits in the name entry while the name is typed from outside.
# A click skips the opening video.
cat >"$work/script.txt" <<SCRIPT
until VideoClickWait 50
frames 3
click 320 240
until FrameProc 200
frames 5
click 300 180
frames 800
click 450 185
until StoryScreen 400
frames 5
state $work/state.json
SCRIPT
"$game_bin" --script "$work/script.txt" "$work/game" >"$work/game.log" 2>&1 &
game_pid=$!
window=""
for _ in $(seq 100); do
  window=$(xdotool search --name '^Yunmira$' 2>/dev/null | head -1) && [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || fail "no window appeared"
sleep 1.5
xdotool windowfocus "$window" 2>/dev/null || true
xdotool type --delay 100 "小白"
wait $game_pid && code=0 || code=$?
[ "$code" -eq 0 ] || fail "exit code $code"
grep -q '"screen":"StoryScreen"' "$work/state.json" || fail "no story screen: $(cat "$work/state.json")"
grep -q '"fox_name":"小白"' "$work/state.json" || fail "the name did not arrive: $(cat "$work/state.json")"
echo "name entry window test: passed"
