#!/usr/bin/env bash
# The port's options page in the real window under bare Xvfb, on the demo's
# title: F1 opens it, a click on the window scale's row makes the window 1x
# and then 2x again about its centre, a right click closes it onto the title
# exactly as it was, and the scale is kept in the port's settings.
# Arguments: game binary, the demo folder the build made (copied first).
set -euo pipefail
game_bin=$(realpath "$1")
colour=$(realpath "$(dirname "$game_bin")/../tests/screen_colour")
work=$(mktemp -d)
. "$(dirname "$0")/display.sh"
export XDG_DATA_HOME=$work/data
trap 'kill ${xvfb_pid:-} 2>/dev/null || true; kill ${game_pid:-} 2>/dev/null || true; rm -rf "$work"' EXIT
fail() { echo "options window test: $*"; cat "$work/game.log" 2>/dev/null; exit 1; }

copy_demo "$2"
start_display 1920x1440

# The script's input stands for the player's in the real window; each
# step writes a state and then waits long enough for the checks here.
cat >"$work/script.txt" <<SCRIPT
until FrameProc 2000
frames 20
state $work/title.json
frames 60
hold F1
frames 1
release F1
frames 5
state $work/page.json
frames 60
click 420 118
frames 5
state $work/one.json
frames 200
click 420 118
frames 5
state $work/two.json
frames 200
rclick 320 40
frames 10
state $work/closed.json
frames 100000
SCRIPT
"$game_bin" --seed 7 --script "$work/script.txt" "$work/game" >"$work/game.log" 2>&1 &
game_pid=$!
reached() {  # state file
  for _ in $(seq 400); do [ -s "$work/$1.json" ] && return 0; sleep 0.05; done
  fail "the script did not reach $1"
}
reached title
window=$(xdotool search --name '^Yunmira$' 2>/dev/null | head -1)
[ -n "$window" ] || fail "no window"

geometry() { xdotool getwindowgeometry "$window" | awk '/Position/ {p=$2} /Geometry/ {print p, $2}'; }
wait_for_geometry() {  # "x,y wxh"
  for _ in $(seq 50); do [ "$(geometry)" = "$1" ] && return 0; sleep 0.1; done
  fail "the window is at $(geometry), expected $1"
}
# Picture point (x, y) on the screen, the picture at (left, top) scaled.
at() { echo "$(( $3 + $1 * $5 + $5 / 2 )) $(( $4 + $2 * $5 + $5 / 2 ))"; }
colours() {  # left top scale
  local args=()
  for p in 5,5 634,5 5,474 634,474 320,240 160,360 480,120; do
    read -r x y <<<"$(at "${p%,*}" "${p#*,}" "$1" "$2" "$3")"
    args+=("$x,$y")
  done
  "$colour" "${args[@]}" | tr '\n' ' '
}

wait_for_geometry "320,240 1280x960"
title=$(colours 320 240 2)
reached page
sleep 0.3
grep -q '"screen":"OptionsPage"' "$work/page.json" || fail "F1 opened no page: $(cat "$work/page.json")"
[ "$(colours 320 240 2)" != "$title" ] || fail "the page is not shown over the title"
# The window scale's row: "fit" (2x here) steps to 1x, then to 2x, each
# about the window's centre.
reached one
wait_for_geometry "640,480 640x480"
reached two
wait_for_geometry "320,240 1280x960"
reached closed
sleep 0.3
grep -q '"step":"TitleStep"' "$work/closed.json" || fail "not back on the title: $(cat "$work/closed.json")"
[ "$(colours 320 240 2)" = "$title" ] || fail "closed, the title shows $(colours 320 240 2), before $title"
cfg=$(ls "$XDG_DATA_HOME"/yunmira/game-*/yunmira.cfg) || fail "no port settings written"
grep -q "^window-scale 2$" "$cfg" || fail "the scale is not kept: $(cat "$cfg")"
kill -0 $game_pid 2>/dev/null || fail "the game ended"
echo "options window test: passed"
