#!/usr/bin/env bash
# The device configurator's window under Xvfb: clicks change the settings,
# a key is taken for a hot key, Save writes system.tvx and ends the program;
# Leave ends it without writing.
set -euo pipefail
setup_bin=$(realpath "$1")
work=$(mktemp -d)
. "$(dirname "$0")/display.sh"
export XDG_DATA_HOME=$work/data
trap 'kill $xvfb_pid 2>/dev/null || true; kill $setup_pid 2>/dev/null || true; rm -rf "$work"' EXIT

start_display 1920x1440

fail() { echo "setup window test: $*"; cat "$work/setup.log" 2>/dev/null; exit 1; }

start() {  # folder
  "$setup_bin" "$1" >"$work/setup.log" 2>&1 &
  setup_pid=$!
  for _ in $(seq 100); do
    window=$(xdotool search --onlyvisible --classname "yunmira-setup" 2>/dev/null | head -1 || true)
    [ -n "$window" ] && break
    sleep 0.1
  done
  [ -n "$window" ] || fail "no window appeared"
  sleep 0.5
  info=$(xdotool getwindowgeometry "$window" 2>/dev/null) || fail "the window went away"
  geometry=$(awk '/Geometry/ {print $2}' <<<"$info")
  position=$(awk '/Position/ {print $2}' <<<"$info")
  scale=$(( ${geometry%x*} / 640 ))
  left=${position%,*}
  top=${position#*,}
}
# Clicks at picture coordinates with a button (1 left, 3 right).
click() {
  xdotool mousemove $((left + scale * $1)) $((top + scale * $2))
  sleep 0.1
  xdotool click "${3:-1}"
  sleep 0.15
}
row() { echo $((28 + 15 * $1 + 7)); }
ended() {
  for _ in $(seq 50); do kill -0 $setup_pid 2>/dev/null || return 0; sleep 0.1; done
  return 1
}

mkdir "$work/game"
start "$work/game"
click 300 "$(row 1)"       # music off
click 300 "$(row 2)" 3     # music's volume: 100 down to 90
click 300 "$(row 7)" 3     # player 2: back from none to the last device, the keyboard
click 300 "$(row 17)"      # gamepad as the mouse: on
click 300 "$(row 18)"      # window scale: fit to 1x
click 300 "$(row 18)"      # and to 2x
click 300 "$(row 10)"      # hot key 1 waits for a key
xdotool windowfocus "$window" 2>/dev/null || true
xdotool keydown F9
sleep 0.1
xdotool keyup F9
sleep 0.2
click 160 462              # Save
ended || fail "Save did not end the program"
shown=$("$(dirname "$setup_bin")/yunmira-setup" --show "$work/game/system.tvx") || fail "no valid file written"
grep -q "^music: off$" <<<"$shown" || fail "music not off: $shown"
grep -q "^player slot 1: keyboard$" <<<"$shown" || fail "slot 1 not the keyboard: $shown"
grep -q "^hot key 0 (music on/off): F9$" <<<"$shown" || fail "hot key 0 not F9: $shown"
# The port's own choices are in the per-game folder, not in system.tvx.
cfg=$(ls "$XDG_DATA_HOME"/yunmira/game-*/yunmira.cfg) || fail "no port settings written"
grep -q "^gamepad-mouse 1$" "$cfg" || fail "gamepad not on: $(cat "$cfg")"
grep -q "^window-scale 2$" "$cfg" || fail "scale not 2: $(cat "$cfg")"
grep -q "^music-volume 90$" "$cfg" || fail "music's volume not 90: $(cat "$cfg")"

# Opened again, the file's choices are kept; Leave writes nothing.
before=$(md5sum <"$work/game/system.tvx")
start "$work/game"
click 300 "$(row 3)"       # effects off, then Leave
click 480 462
ended || fail "Leave did not end the program"
[ "$(md5sum <"$work/game/system.tvx")" = "$before" ] || fail "Leave changed the file"
