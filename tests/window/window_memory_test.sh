#!/usr/bin/env bash
# The game window under Xvfb remembers its size, place and full-screen state
# between runs, and a scale chosen in the configurator sizes a window that
# remembers nothing. Under a window manager (openbox) the window, not its
# frame, stands exactly where it stood, launch after launch.
set -euo pipefail
game_bin=$(realpath "$1")
demo=$(realpath "$2")
work=$(mktemp -d)
. "$(dirname "$0")/display.sh"
trap 'kill ${wm_pid:-} 2>/dev/null || true; kill $xvfb_pid 2>/dev/null || true; rm -rf "$work"' EXIT
export XDG_DATA_HOME=$work/data

start_display 1920x1440
# To standard error: run's output is read by its callers or thrown away.
fail() { { echo "window memory test: $*"; cat "$work/game.log" 2>/dev/null; } >&2; exit 1; }

copy_demo "$demo"
own=$("$game_bin" --paths "$work/game" | sed -n 's/^per-game folder: //p')
mkdir -p "$own"
printf 'frames 40\n' >"$work/wait.txt"

# Starts the game on the script and sets window to its window's id once the
# window is visible; to nothing when the game ends first or after 20 s.
start_game() {
  "$game_bin" --script "$work/wait.txt" "$work/game" >"$work/game.log" 2>&1 &
  game_pid=$!
  window=""
  # A loaded machine may take seconds to open the window.
  for _ in $(seq 400); do
    window=$(xdotool search --onlyvisible --name "^Yunmira$" 2>/dev/null | head -1 || true)
    [ -n "$window" ] && return
    kill -0 $game_pid 2>/dev/null || return 0
    sleep 0.05
  done
}

run() {  # the window's geometry and position while the script runs
  start_game
  if [ -z "$window" ]; then
    # Said on standard error, so that a run that passes on its second try
    # still shows what the first one met.
    local status=running
    if ! kill -0 $game_pid 2>/dev/null; then
      status=0
      wait $game_pid || status=$?
    fi
    echo "window memory test: no window on the first try (game: $status); trying again" >&2
    cat "$work/game.log" >&2
    kill $game_pid 2>/dev/null || true
    wait $game_pid 2>/dev/null || true
    start_game
  fi
  [ -n "$window" ] || fail "no window appeared"
  sleep 0.2
  xdotool getwindowgeometry "$window" | awk '/Position/ {p=$2} /Geometry/ {g=$2} END {print g, p}'
  wait $game_pid || fail "the game ended with an error"
}

printf 'window-scale 1\n' >"$own/yunmira.cfg"
[ "$(run | cut -d' ' -f1)" = "640x480" ] || fail "scale 1 did not give 640x480"
grep -q "^window 640 480 " "$own/yunmira.cfg" || fail "the size was not kept: $(cat "$own/yunmira.cfg")"

printf 'window-scale 1\nwindow 800 600 100 80\nfullscreen 0\n' >"$own/yunmira.cfg"
shown=$(run)
[ "${shown% *}" = "800x600" ] || fail "remembered size not restored: $shown"
[ "${shown#* }" = "100,80" ] || fail "remembered place not restored: $shown"
grep -q "^window 800 600 100 80$" "$own/yunmira.cfg" || fail "kept $(cat "$own/yunmira.cfg")"
# Full screen at the end of the last run: full screen again, and the windowed
# size and place are kept for when it leaves full screen.
printf 'window 800 600 100 80\nfullscreen 1\n' >"$own/yunmira.cfg"
# (Without a window manager the X server is not asked to resize the window,
# so the window's own state, as kept at the end, is what is checked.)
run >/dev/null
grep -q "^fullscreen 1$" "$own/yunmira.cfg" || fail "full screen not kept: $(cat "$own/yunmira.cfg")"
grep -q "^window 800 600 100 80$" "$own/yunmira.cfg" || fail "windowed size lost: $(cat "$own/yunmira.cfg")"

# Five launches under openbox: the place kept is the window's own, and the
# window stands there each time (not lower by the frame's title bar).
start_openbox
printf 'window-scale 1\nwindow 800 600 100 80\nfullscreen 0\n' >"$own/yunmira.cfg"
for launch in 1 2 3 4 5; do
  start_game
  [ -n "$window" ] || fail "no window under openbox (launch $launch)"
  sleep 0.3
  corner=$(xwininfo -id "$window" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF} END {print x "," y}')
  wait $game_pid || fail "the game ended with an error under openbox"
  [ "$corner" = "100,80" ] || fail "launch $launch: the window stands at $corner, not 100,80"
  grep -q "^window 800 600 100 80$" "$own/yunmira.cfg" ||
    fail "launch $launch kept $(cat "$own/yunmira.cfg")"
done
echo "window memory test: passed"
