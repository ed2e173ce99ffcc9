#!/usr/bin/env bash
# The game window handled from outside, on bare Xvfb and under openbox: after
# another program resizes and moves it, a quick tap of Esc still asks
# "Quit?" and one of F12 still takes a screenshot (taps as short as a
# synthetic key's, whose press and release arrive between two frames); when
# another program destroys the window, the game opens a new one and asks
# "Quit?" in it instead of dying of an X error, and it goes on playing after
# Cancel. Arguments: game binary, the demo folder the build made.
set -euo pipefail
game_bin=$(realpath "$1")
demo=$(realpath "$2")
work=$(mktemp -d)
. "$(dirname "$0")/display.sh"
cleanup() {
  kill ${game_pid:-} 2>/dev/null || true
  kill ${wm_pid:-} 2>/dev/null || true
  kill ${xvfb_pid:-} 2>/dev/null || true
}
trap 'cleanup; rm -rf "$work"' EXIT
export XDG_DATA_HOME=$work/data
pass=""
fail() { echo "outside window test ($pass): $*"; cat "$work/game.log" 2>/dev/null; exit 1; }

questions() { grep -c "message: Yunmira: Quit?" "$work/game.log" || true; }
wait_for_questions() {  # count
  for _ in $(seq 100); do [ "$(questions)" -ge "$1" ] && return 0; sleep 0.05; done
  fail "expected $1 \"Quit?\" questions, saw $(questions)"
}
game_window() { xdotool search --onlyvisible --name '^Yunmira$' 2>/dev/null | head -1 || true; }
geometry() { xdotool getwindowgeometry "$1" | awk '/Geometry/ {print $2}'; }

run_pass() {  # bare | openbox
  pass=$1
  start_display 1920x1440
  if [ "$pass" = openbox ]; then start_openbox; fi
  rm -rf "$work/game"
  copy_demo "$demo"
  # Played, not scripted: a script would stand in for the keyboard.
  "$game_bin" "$work/game" >"$work/game.log" 2>&1 &
  game_pid=$!
  local window=""
  for _ in $(seq 400); do
    window=$(game_window)
    [ -n "$window" ] && break
    sleep 0.05
  done
  [ -n "$window" ] || fail "no window"
  sleep 1

  # Resized and moved by another program.
  xdotool windowsize "$window" 900 700
  for _ in $(seq 50); do [ "$(geometry "$window")" = "900x700" ] && break; sleep 0.1; done
  [ "$(geometry "$window")" = "900x700" ] || fail "the window was not resized: $(geometry "$window")"
  xdotool windowmove "$window" 60 50
  sleep 0.5

  xdotool key Escape
  wait_for_questions 1
  sleep 0.3
  xdotool key Escape
  sleep 0.5
  kill -0 $game_pid 2>/dev/null || fail "the game ended after Cancel"
  xdotool key F12
  for _ in $(seq 60); do compgen -G "$work/game/screenshots/*.png" >/dev/null && break; sleep 0.05; done
  compgen -G "$work/game/screenshots/*.png" >/dev/null || fail "F12 took no screenshot"
  xdotool key Escape
  wait_for_questions 2
  sleep 0.3
  xdotool key Escape
  sleep 0.5

  # Destroyed by another program: asked again in a window of its own.
  xdotool windowclose "$window"
  wait_for_questions 3
  local again=""
  for _ in $(seq 50); do
    again=$(game_window)
    [ -n "$again" ] && break
    sleep 0.1
  done
  [ -n "$again" ] || fail "no window after the first was destroyed"
  grep -q "X Error" "$work/game.log" && fail "an X error"
  kill -0 $game_pid 2>/dev/null || fail "the game ended when its window was destroyed"
  sleep 0.3
  xdotool key Escape
  sleep 0.5
  kill -0 $game_pid 2>/dev/null || fail "the game ended after Cancel in its new window"
  xdotool key Escape
  wait_for_questions 4
  sleep 0.3
  xdotool key Return
  for _ in $(seq 50); do kill -0 $game_pid 2>/dev/null || break; sleep 0.1; done
  kill -0 $game_pid 2>/dev/null && fail "the game still runs after OK"
  local code=0
  wait $game_pid || code=$?
  game_pid=""
  [ "$code" -eq 0 ] || fail "exit code $code"
  cleanup
  wm_pid=""
}

run_pass bare
run_pass openbox
echo "outside window test: passed"
