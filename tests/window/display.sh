# display.sh: sourced by the real-window tests, after they set $work and
# fail(). Every test runs its own X server and plays its own copy of the demo.

# Starts Xvfb with one screen of SIZE (WIDTHxHEIGHT) and waits until it
# answers; DISPLAY names it and xvfb_pid is its process.
start_display() {  # size
  Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
  export DISPLAY=:$(cat "$work/display")
  for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
}

# Copies the demo the build made into $work/game: the game writes into its
# folder.
copy_demo() {  # built demo folder
  [ -f "$1/system.tvx" ] || fail "no demo built at $1"
  cp -r "$1" "$work/game"
}

# Starts openbox on the display and waits until it has taken the screen
# (it says so on the root window); wm_pid is its process.
start_openbox() {
  openbox --sm-disable >/dev/null 2>&1 &
  wm_pid=$!
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    sleep 0.05
  done
}
