#!/usr/bin/env bash
# The real window under bare Xvfb (no window manager) on the demo's title:
# Alt+Enter fills the screen with the whole picture, scaled 3x on a
# 1920 x 1440 screen, and Alt+Enter again gives back the 2x framed window
# where it was. Each point of the picture is compared on the screen itself.
# Arguments: game binary, the demo folder the build made (copied first).
set -euo pipefail
game_bin=$(realpath "$1")
colour=$(realpath "$(dirname "$game_bin")/../tests/screen_colour")
work=$(mktemp -d)
. "$(dirname "$0")/display.sh"
trap 'kill ${xvfb_pid:-} 2>/dev/null || true; kill ${game_pid:-} 2>/dev/null || true; rm -rf "$work"' EXIT
fail() { echo "full screen window test: $*"; cat "$work/game.log" 2>/dev/null; exit 1; }

copy_demo "$2"

start_display 1920x1440

printf 'until FrameProc 2000\nframes 20\nstate %s\nframes 100000\n' "$work/title.json" >"$work/script.txt"
"$game_bin" --seed 7 --script "$work/script.txt" "$work/game" >"$work/game.log" 2>&1 &
game_pid=$!
for _ in $(seq 400); do [ -s "$work/title.json" ] && break; sleep 0.05; done
[ -s "$work/title.json" ] || fail "the title was not reached"
window=$(xdotool search --name '^Yunmira$' 2>/dev/null | head -1)
[ -n "$window" ] || fail "no window"

geometry() { xdotool getwindowgeometry "$window" | awk '/Position/ {p=$2} /Geometry/ {print p, $2}'; }
# The screen's colours at points of the picture, the picture's top-left
# corner at (left, top) and each of its pixels scale x scale on the screen.
points="5,5 634,5 5,474 634,474 320,240 160,360 480,120"
colours() {  # left top scale
  local args=()
  for p in $points; do
    args+=("$(( $1 + ${p%,*} * $3 + $3 / 2 )),$(( $2 + ${p#*,} * $3 + $3 / 2 ))")
  done
  "$colour" "${args[@]}" | tr '\n' ' '
}
wait_for_geometry() {  # "x,y wxh"
  for _ in $(seq 50); do [ "$(geometry)" = "$1" ] && return 0; sleep 0.1; done
  fail "the window is at $(geometry), expected $1"
}

wait_for_geometry "320,240 1280x960"
framed=$(colours 320 240 2)
[ "$(echo "$framed" | wc -w)" -eq 7 ] || fail "no colours read"
[ "$(echo "$framed" | tr ' ' '\n' | sort -u | grep -c .)" -ge 3 ] ||
  fail "the title has too few colours to tell its parts apart: $framed"

xdotool windowfocus "$window" 2>/dev/null || true
sleep 0.3
xdotool key --window "$window" alt+Return
wait_for_geometry "0,0 1920x1440"
sleep 0.5
full=$(colours 0 0 3)
[ "$full" = "$framed" ] || fail "full screen shows $full where the window showed $framed"

xdotool key --window "$window" alt+Return
wait_for_geometry "320,240 1280x960"
sleep 0.5
again=$(colours 320 240 2)
[ "$again" = "$framed" ] || fail "back in the window it shows $again, before $framed"
kill -0 $game_pid 2>/dev/null || fail "the game ended"
echo "full screen window test: passed"
