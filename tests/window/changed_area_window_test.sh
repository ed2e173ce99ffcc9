#!/usr/bin/env bash
# The real window under Xvfb at 2x on the demo game: where a picture differs
# from the last one only in part (a title button hovered, then another, then
# none), the window is given that part alone, and what the screen shows is
# still the whole last picture, pixel for pixel, each time.
# Arguments: game binary, the demo folder the build made (copied first).
set -euo pipefail
game_bin=$(realpath "$1")
matches=$(realpath "$(dirname "$game_bin")/../tests/screen_matches")
work=$(mktemp -d)
. "$(dirname "$0")/display.sh"
trap 'kill ${xvfb_pid:-} 2>/dev/null || true; kill ${game_pid:-} 2>/dev/null || true; rm -rf "$work"' EXIT
fail() { echo "changed area window test: $*"; cat "$work/game.log" 2>/dev/null; exit 1; }

copy_demo "$2"

start_display 1920x1440

# After each move the picture stands still for 300 frames (4.5 s at least)
# while the test reads the screen.
steps="none first second none"
{
  echo "until FrameProc 2000"
  n=0
  for step in $steps; do
    case $step in
    none) echo "move 10 10" ;;
    first) echo "move 300 180" ;;
    second) echo "move 300 218" ;;
    esac
    echo "frames 30"
    echo "shot $work/picture$n.png"
    echo "state $work/state$n.json"
    echo "frames 300"
    n=$((n + 1))
  done
} >"$work/script.txt"
"$game_bin" --seed 7 --script "$work/script.txt" "$work/game" >"$work/game.log" 2>&1 &
game_pid=$!

wait_for() {  # file
  for _ in $(seq 400); do [ -s "$1" ] && return 0; sleep 0.05; done
  fail "$1 was never written"
}
shown() { sed -n 's/.*"shown":\([0-9]*\).*/\1/p' "$work/state$1.json"; }

n=0
for step in $steps; do
  wait_for "$work/state$n.json"
  if [ "$n" -eq 0 ]; then
    window=$(xdotool search --name '^Yunmira$' 2>/dev/null | head -1)
    [ -n "$window" ] || fail "no window"
    read -r place size < <(xdotool getwindowgeometry "$window" |
      awk '/Position/ {p=$2} /Geometry/ {print p, $2}')
    [ "$size" = "1280x960" ] || fail "the window is $size, expected 1280x960"
  else
    [ "$(shown $n)" -gt "$(shown $((n - 1)))" ] || fail "the picture with $step hovered was not shown"
  fi
  out=$("$matches" "$place" 2 "$work/picture$n.png") ||
    fail "with $step hovered the screen is not the last picture: $out"
  n=$((n + 1))
done
kill "$game_pid"
wait "$game_pid" 2>/dev/null || true
echo "changed area window test: passed"
