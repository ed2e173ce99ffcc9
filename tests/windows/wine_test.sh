#!/usr/bin/env bash
# The Windows zip under Wine, in a fresh Wine prefix (no Windows fonts),
# unpacked under a folder named in Chinese: yunmira.exe answers --version
# and --help and checks the bundled demo (exit 0); the tests of the Windows
# code run; the Linux build's whole-flow tests play headless with
# yunmira.exe under Wine as their game binary, with their own scripts and
# checks (the demo's five endings, the save and load through the system
# menu, the quick save, F12's screenshot and the translations among them);
# an ending played by both systems' programs gives the same bytes;
# and a real window under Xvfb, with OpenGL and without, reaches the title
# by a click, shows the very picture of the headless run's `shot`, draws
# with SDL's own renderer and asks "Quit?" inside itself on its close box.
# Usage: tests/windows/wine_test.sh ZIP BUILD BUILD_WINDOWS (the Linux
# build with the test programs, the Windows build with test_windows.exe).
set -euo pipefail
zip=$(realpath "$1")
build=$(realpath "$2")
build_windows=$(realpath "$3")
work=$(mktemp -d)
export WINEPREFIX=$work/wine WINEDEBUG=-all XDG_DATA_HOME=$work/data
xvfb_pid=""
# YUNMIRA_KEEP_WINE_TEST=1 keeps the scratch folder (the logs) for a look.
cleanup() {
  wineserver -k 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  if [ -n "${YUNMIRA_KEEP_WINE_TEST:-}" ]; then echo "wine test: kept $work"; else rm -rf "$work"; fi
}
trap cleanup EXIT
fail() { echo "wine test: $*"; exit 1; }
step() { echo "-- $*"; }
unset DISPLAY

# Unpacked where a player might: under a folder named in Chinese, so that
# every run below reads the programs' own data (the demo, the translations,
# OpenCC's data, the fonts) through such a path.
mkdir "$work/遊戲"
(cd "$work/遊戲" && unzip -q "$zip")
game=$(find "$work/遊戲" -maxdepth 1 -type d -name 'Yunmira-*-windows-x64' | head -1)
[ -n "$game" ] || fail "no Yunmira folder in $zip"
exe=$game/yunmira.exe

step "--version, --help"
wineboot -i >/dev/null 2>&1 || true
version=$(wine "$exe" --version)
[ "$version" = "yunmira $(basename "$game" | cut -d- -f2)" ] || fail "--version printed: $version"
wine "$exe" --help | grep -q "^usage: yunmira" || fail "--help printed no usage"
wine "$game/yunmira-tool.exe" --version | grep -q "^yunmira-tool " || fail "yunmira-tool --version"
code=0
wine "$exe" --no-such-option 2>"$work/err" || code=$?
[ "$code" -eq 2 ] && grep -q "unknown option" "$work/err" || fail "an unknown option gave $code"

step "--check-data on the bundled demo, and on a copy whose path is Chinese"
wine "$exe" --check-data "$game/demo" || fail "--check-data found faults in the bundled demo"
chinese="$work/遊戲 資料夾"
cp -r "$game/demo" "$chinese"
wine "$exe" --check-data "$chinese" || fail "--check-data failed in a Chinese path"
wine "$exe" --paths "$chinese" | grep -q "^game folder: Z:.*/遊戲 資料夾$" ||
  fail "--paths: $(wine "$exe" --paths "$chinese")"

step "a game folder, a script and a recording deeper than MAX_PATH, named in Chinese"
deep="$chinese"
while [ ${#deep} -lt 300 ]; do deep+="/a-folder-further-down"; done
mkdir -p "$deep"
cp -r "$game/demo" "$deep/遊戲"
wine "$exe" --check-data "$deep/遊戲" || fail "--check-data failed ${#deep} characters deep"
printf 'until VideoClickWait 500\nclick 320 240\nuntil FrameProc 1000\nframes 3\n' >"$deep/腳本.txt"
wine "$exe" --headless --script "$deep/腳本.txt" --seed 7 --record "$deep/錄下.txt" "$deep/遊戲" ||
  fail "the run with its script deep down failed"
grep -q "^# seed 7" "$deep/錄下.txt" || fail "no recording deep down"
wine "$exe" --headless --script "$deep/錄下.txt" --seed 7 --record "$deep/再錄.txt" "$deep/遊戲" ||
  fail "the recording deep down did not replay"
cmp -s "$deep/錄下.txt" "$deep/再錄.txt" || fail "the recording replayed to another"

step "the tests of the Windows code"
rm -rf "$build_windows/tests/fonts"
cp -r "$game/fonts" "$build_windows/tests/fonts"
(cd "$work" && wine "$build_windows/tests/test_windows.exe" "--遊戲資料夾=靈") >"$work/unit.log" 2>&1 ||
  { cat "$work/unit.log"; fail "test_windows.exe failed"; }
tail -1 "$work/unit.log"

step "the whole-flow tests headless: the five endings, saves and loads, the comforts"
printf '#!/bin/sh\nexec wine "%s" "$@"\n' "$exe" >"$work/yunmira"
chmod +x "$work/yunmira"
# Left out: the command-line tests, which look for the other programs and
# the demo beside the game binary as a build lays them out, and the hostile
# folder's, whose FIFOs and symbolic links are made with POSIX calls that
# Wine shows a Windows program as plain files. The Windows program takes
# XDG_DATA_HOME as Linux does, so the tests find what it keeps there.
left_out=CommandLine.*:HostileFolderFlow.*
mkdir "$work/scripts"
YUNMIRA_BIN=$work/yunmira YUNMIRA_DEMO=$game/demo YUNMIRA_ENDING_SCRIPTS=$work/scripts \
  "$build/tests/test_flows" --gtest_filter="-$left_out" >"$work/flows.log" 2>&1 ||
  { cat "$work/flows.log"; fail "the playthroughs failed under Wine"; }
grep -E "^ending [0-9] played" "$work/flows.log"
tail -1 "$work/flows.log"

step "the same game: an ending's states, messages and saves are Linux's, byte for byte"
for system in linux windows; do
  cp -r "$game/demo" "$work/same-$system"
done
"$build/src/yunmira" --headless --script "$work/scripts/ending1.script" --seed 19 \
  "$work/same-linux" >"$work/same-linux.out" 2>"$work/same-linux.err"
wine "$exe" --headless --script "$work/scripts/ending1.script" --seed 19 \
  "$work/same-windows" >"$work/same-windows.out" 2>"$work/same-windows.err"
for f in out err; do
  cmp -s "$work/same-linux.$f" "$work/same-windows.$f" || fail "the ending's standard $f differs"
done
for f in f00.sav f10.sav image.see; do
  cmp -s "$work/same-linux/$f" "$work/same-windows/$f" || fail "the ending's $f differs"
done

step "the real window under Xvfb: the title as the headless run shows it, the close box's question"
to_title='until VideoClickWait 500\nclick 320 240\nuntil FrameProc 1000\nframes 3\n'
cp -r "$game/demo" "$work/headless"
printf "${to_title}shot %s\n" "$work/title.png" >"$work/headless.script"
wine "$exe" --headless --script "$work/headless.script" --seed 1 "$work/headless" ||
  fail "the headless run to the title failed"
Xvfb -displayfd 3 -screen 0 1920x1440x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=:$(cat "$work/display")
# Wine's desktop process started without a display: it starts again with this one.
wineserver -k 2>/dev/null || true
wineserver -w 2>/dev/null || true
for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
# Opens the game's window on a copy of the demo (the arguments go before
# wine: an environment for it) and clicks until it shows the title as the
# headless run did; then the close box asks "Quit?" in a box drawn inside
# the game's window (no window of its own), on the parchment cut from the
# demo's yes/no panel, and Return (OK) ends the game with exit code 0. The
# window names the renderer it chose, which must be SDL's own: OpenGL is
# Mesa's llvmpipe here, drawn on the processor, or missing.
title_and_quit() {
  local name=$1 window="" geometry x y shown panel code
  shift
  rm -rf "$work/$name"
  cp -r "$game/demo" "$work/$name"
  env "$@" YUNMIRA_PRESENT_LOG=1 wine "$exe" "$work/$name" >"$work/$name.log" 2>&1 &
  local game_pid=$!
  for _ in $(seq 200); do
    window=$(xdotool search --name '^Yunmira$' 2>/dev/null | head -1 || true)
    [ -n "$window" ] && break
    sleep 0.1
  done
  [ -n "$window" ] || { cat "$work/$name.log"; fail "$name: no window appeared"; }
  geometry=$(xdotool getwindowgeometry "$window" | awk '/Geometry/ {print $2}')
  [ "$geometry" = "1280x960" ] || fail "$name: the window is $geometry, expected 1280x960 (2x on 1920x1440)"
  read -r x y < <(xdotool getwindowgeometry "$window" | sed -n 's/.*Position: \([0-9]*\),\([0-9]*\).*/\1 \2/p')
  # A click in the middle skips the opening video, as the headless run's did;
  # the pointer stays there, over the same part of the title.
  shown=1
  for _ in $(seq 50); do
    sleep 0.3
    "$build/tests/screen_matches" "$x,$y" 2 "$work/title.png" >"$work/matches" 2>&1 && shown=0 && break
    xdotool mousemove $((x + 640)) $((y + 480)) click 1 2>/dev/null || true
  done
  [ "$shown" -eq 0 ] || fail "$name: the screen is not the title's picture: $(cat "$work/matches")"
  grep -q "drawing with SDL's software renderer" "$work/$name.log" ||
    fail "$name: $(grep drawing "$work/$name.log" || echo "no renderer named")"
  "$build/tests/send_close" "$window"
  for _ in $(seq 50); do grep -q "message: Yunmira: Quit?" "$work/$name.log" && break; sleep 0.1; done
  grep -q "message: Yunmira: Quit?" "$work/$name.log" || fail "$name: the close box asked nothing"
  panel=""
  for _ in $(seq 50); do
    panel=$("$build/tests/screen_colour" "$((x + 231)),$((y + 481))")
    [ "$panel" = "f6e6cc" ] && break
    sleep 0.1
  done
  [ "$panel" = "f6e6cc" ] || fail "$name: no \"Quit?\" box in the window (the panel shows $panel)"
  [ "$(xdotool search --name '^Yunmira$' | wc -l)" -eq 1 ] || fail "$name: the box opened a window of its own"
  xdotool windowfocus "$window" 2>/dev/null || true
  sleep 0.2
  xdotool key Return
  wait "$game_pid" && code=0 || code=$?
  [ "$code" -eq 0 ] || { cat "$work/$name.log"; fail "$name: the window's run ended with $code"; }
}
title_and_quit window
step "the same without OpenGL: SDL's own renderer"
title_and_quit window-without-gl WINEDLLOVERRIDES=opengl32=d
echo "wine test: passed"
