#!/usr/bin/env bash
# The real window under Xvfb on the demo game: a title that does not change
# is not shown again frame after frame, a resize shows it once more, the
# name entry's blinking caret is shown, a hidden (unmapped) window is given
# nothing while the frames run on, and mapped again it shows the picture.
# Arguments: game binary, the demo folder the build made (copied first).
set -euo pipefail
game_bin=$(realpath "$1")
work=$(mktemp -d)
. "$(dirname "$0")/display.sh"
trap 'kill ${xvfb_pid:-} 2>/dev/null || true; kill ${game_pid:-} 2>/dev/null || true; rm -rf "$work"' EXIT
fail() { echo "idle window test: $*"; cat "$work/game.log" 2>/dev/null; exit 1; }

copy_demo "$2"

start_display 1920x1440

# Each stretch of frames is long enough (at 15 ms or more a frame) for the
# test to act on the window between two state files.
cat >"$work/script.txt" <<SCRIPT
until FrameProc 2000
frames 30
state $work/title0.json
frames 200
state $work/title1.json
frames 300
state $work/title2.json
click 300 180
frames 10
state $work/entry0.json
frames 200
state $work/entry1.json
frames 300
state $work/hidden0.json
frames 200
state $work/hidden1.json
frames 300
state $work/back.json
SCRIPT
"$game_bin" --seed 7 --script "$work/script.txt" "$work/game" >"$work/game.log" 2>&1 &
game_pid=$!

wait_for() {  # name
  for _ in $(seq 400); do [ -s "$work/$1.json" ] && return 0; sleep 0.05; done
  fail "$1.json was never written"
}
number() {  # name key
  sed -n "s/.*\"$2\":\([0-9]*\).*/\1/p" "$work/$1.json"
}
shown() { number "$1" shown; }

wait_for title0
window=$(xdotool search --name '^Yunmira$' 2>/dev/null | head -1)
[ -n "$window" ] || fail "no window"
wait_for title1
[ "$(number title1 frame)" -eq $(($(number title0 frame) + 200)) ] || fail "frames did not run"
[ "$(shown title1)" -eq "$(shown title0)" ] ||
  fail "the unchanged title was shown again: $(shown title0) -> $(shown title1)"

xdotool windowsize "$window" 1000 700
wait_for title2
d=$(($(shown title2) - $(shown title1)))
[ "$d" -ge 1 ] && [ "$d" -le 4 ] || fail "a resize showed the title $d times"

wait_for entry1
d=$(($(shown entry1) - $(shown entry0)))
# 200 frames of 15 ms at least: the caret, which turns every 500 ms, turned
# 5 times or more; the picture between two turns is not shown again.
[ "$d" -ge 5 ] && [ "$d" -le 100 ] || fail "the blinking caret was shown $d times in 200 frames"

xdotool windowunmap --sync "$window"
wait_for hidden0
wait_for hidden1
[ "$(number hidden1 frame)" -eq $(($(number hidden0 frame) + 200)) ] ||
  fail "frames did not run while hidden"
[ "$(shown hidden1)" -eq "$(shown hidden0)" ] ||
  fail "the hidden window was given $(($(shown hidden1) - $(shown hidden0))) pictures"

xdotool windowmap --sync "$window"
wait_for back
[ "$(shown back)" -gt "$(shown hidden1)" ] || fail "the window mapped again showed nothing"
wait $game_pid && code=0 || code=$?
[ "$code" -eq 0 ] || fail "exit code $code"
echo "idle window test: passed"
