#!/usr/bin/env bash
# The idle benchmark's scripts, run headless on the demo the build made,
# still reach the screens they are named for: the title, map 1 with the fox
# standing, a dialogue page, and the fox walking with a new picture nearly
# every frame.
# Arguments: game binary, the demo folder, the source tree.
set -euo pipefail
game_bin=$(realpath "$1")
demo=$(realpath "$2")
scripts=$3/bench/idle
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "idle scripts test: $*"; cat "$work/game.log" 2>/dev/null; exit 1; }
[ -f "$demo/system.tvx" ] || fail "no demo built at $2"

value() {  # file key: a string or number of the state
  sed -n "s/.*\"$2\":\"\{0,1\}\([^,\"]*\).*/\1/p" "$1"
}

for name in title map dialogue walking; do
  mkdir "$work/$name"
  # The benchmark idles for as long as it measures; one frame is enough here.
  sed 's/^frames 1000000$/frames 1/' "$scripts/$name.script" >"$work/$name/script.txt"
  (cd "$work/$name" && "$game_bin" --headless --seed 7 --script script.txt "$demo" >"$work/game.log" 2>&1) ||
    fail "$name.script ended with code $?"
  reached=$work/$name/reached.json
  [ -s "$reached" ] || fail "$name.script wrote no reached.json"
  screen=$(value "$reached" screen)
  case $name in
  title) want=FrameProc ;;
  map | walking) want=MapFrame ;;
  dialogue) want=StoryScreen ;;
  esac
  [ "$screen" = "$want" ] || fail "$name.script reached $screen, not $want"
  case $name in
  map | walking)
    [ "$(value "$reached" step)" = Map1Step ] || fail "$name.script: the map waits in $(value "$reached" step)"
    ;;
  dialogue)
    [ "$(value "$reached" story_step)" = DialogueStep ] || fail "dialogue.script: no dialogue page"
    ;;
  esac
done

# Eight walks of a second each, the place panels between them.
done_json=$work/walking/done.json
[ -s "$done_json" ] || fail "walking.script wrote no done.json"
frames=$(($(value "$done_json" frame) - $(value "$work/walking/reached.json" frame)))
shown=$(($(value "$done_json" shown) - $(value "$work/walking/reached.json" shown)))
[ "$shown" -ge $((frames * 3 / 4)) ] || fail "the walks showed $shown pictures in $frames frames"
echo "idle scripts test: passed"
