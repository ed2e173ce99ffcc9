#!/usr/bin/env bash
# The real window under Xvfb: the game starts, its close box asks "Quit?" in
# a box drawn inside the game's window (no window of its own), Escape
# (Cancel) keeps it running, Return (OK) ends it with exit code 0.
set -euo pipefail
game_bin=$(realpath "$1")
send_close=$(realpath "$(dirname "$game_bin")/../tests/send_close")
colour=$(realpath "$(dirname "$game_bin")/../tests/screen_colour")
work=$(mktemp -d)
. "$(dirname "$0")/display.sh"
trap 'kill $xvfb_pid 2>/dev/null || true; kill $game_pid 2>/dev/null || true; rm -rf "$work"' EXIT

# Xvfb picks a free display number and writes it to the file.
start_display 1920x1440

fail() { echo "real window test: $*"; cat "$work/game.log" 2>/dev/null; exit 1; }

# Empty but valid data files, so that no missing-file box stands in front of
# the window: archives without pictures, empty tables and story.
tool=$(realpath "$(dirname "$game_bin")/../tools/yunmira-tool")
demo=$(realpath "$(dirname "$game_bin")/../tools/yunmira-demo")
# A half-second opening video (the demo's opening scene with one note), so
# that the window shows a clip before the title.
mkdir -p "$work/clip"
printf 'out open.avi\nrate 22050\nchannels 1\ntempo 120\nlength 1\ntrack a bell\n| C5 1\n' \
  >"$work/clip/open.txt"
quiet_game() {  # dir
  mkdir -p "$1/img" "$1/vg" "$1/story" "$work/empty"
  for a in story start yesno day propget; do "$tool" im4 pack "$work/empty" "$1/img/$a.im4"; done
  : >"$work/table.txt"
  printf 'header 0\n' >"$work/story.txt"
  "$tool" prop build "$work/table.txt" "$1/prop.pro"
  "$tool" vg build "$work/table.txt" "$1/vg/vg.vg"
  "$tool" sty compile "$work/story.txt" "$1/story/story.sty"
  "$demo" video "$work/clip/open.txt" "$1/open.avi"
}

mkdir "$work/game"
"$(dirname "$game_bin")/yunmira-setup" --defaults "$work/game"
quiet_game "$work/game"
"$game_bin" "$work/game" >"$work/game.log" 2>&1 &
game_pid=$!

# Every top-level window captioned "Yunmira" (the game's and its message
# boxes'), as decimal ids, oldest first.
windows() {
  xwininfo -root -children 2>/dev/null | awk '$2 == "\"Yunmira\":" {print $1}' |
    while read -r id; do printf '%d\n' "$id"; done | sort -n
}
wait_for_windows() {  # count
  for _ in $(seq 100); do
    [ "$(windows | wc -l)" -ge "$1" ] && return 0
    sleep 0.1
  done
  return 1
}
wait_for_windows 1 || fail "no window appeared"
main_window=$(windows | head -1)

geometry=$(xdotool getwindowgeometry "$main_window" | awk '/Geometry/ {print $2}')
[ "$geometry" = "1280x960" ] || fail "window is $geometry, expected 1280x960 (factor 2 on 1920x1440)"

# The box's panel, left of its text: picture (115, 240) at 2x from (320, 240),
# the drawn parchment (this game has no pictures of its own).
panel() { "$colour" 551,721; }
answer() {  # key boxes-so-far
  "$send_close" "$main_window"
  for _ in $(seq 50); do
    [ "$(grep -c "message: Yunmira: Quit?" "$work/game.log")" -ge "$2" ] && break
    sleep 0.1
  done
  for _ in $(seq 50); do [ "$(panel)" = "f7e7ce" ] && break; sleep 0.1; done
  [ "$(panel)" = "f7e7ce" ] || fail "no \"Quit?\" box in the window (the panel shows $(panel))"
  [ "$(windows | wc -l)" -eq 1 ] || fail "the box opened a window of its own"
  xdotool windowfocus "$main_window" 2>/dev/null || true
  sleep 0.2
  xdotool key "$1"
}

answer Escape 1
sleep 0.5
[ "$(panel)" != "f7e7ce" ] || fail "the box stayed after Cancel"
kill -0 $game_pid 2>/dev/null || fail "the game ended after Cancel"
[ "$(grep -c "message: Yunmira: Quit?" "$work/game.log")" -eq 1 ] ||
  fail "expected one \"Quit?\" box after one close request"


answer Return 2
for _ in $(seq 50); do kill -0 $game_pid 2>/dev/null || break; sleep 0.1; done
kill -0 $game_pid 2>/dev/null && fail "the game still runs after OK"
wait $game_pid && code=0 || code=$?
[ "$code" -eq 0 ] || fail "exit code $code"
[ "$(grep -c "message: Yunmira: Quit?" "$work/game.log")" -eq 2 ] || fail "expected two \"Quit?\" boxes"

# The system asking the program to end (SIGTERM) closes it without a question.
mkdir "$work/game2"
"$(dirname "$game_bin")/yunmira-setup" --defaults "$work/game2"
quiet_game "$work/game2"
"$game_bin" "$work/game2" >"$work/game.log" 2>&1 &
game_pid=$!
wait_for_windows 1 || fail "no window appeared the second time"
kill -TERM $game_pid
for _ in $(seq 50); do kill -0 $game_pid 2>/dev/null || break; sleep 0.1; done
kill -0 $game_pid 2>/dev/null && fail "SIGTERM did not end the game"
wait $game_pid && code=0 || code=$?
[ "$code" -eq 0 ] || fail "exit code $code after SIGTERM"
grep -q "Quit?" "$work/game.log" && fail "SIGTERM asked \"Quit?\""
echo "real window test: passed"
