#!/usr/bin/env bash
# The idle benchmark's scripts, run headless on the demo the build made,
# still reach the screens they are named for: the title, map 1 with the fox
# standing, a dialogue page, and the fox walking and a large picture
# scrolling, each with a new picture nearly every frame.
# Arguments: game binary, the demo folder, the source tree, the tool binary.
set -euo pipefail
game_bin=$(realpath "$1")
demo=$(realpath "$2")
scripts=$3/bench/idle
tool_bin=$(realpath "$4")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "idle scripts test: $*"; cat "$work/game.log" 2>/dev/null; exit 1; }
[ -f "$demo/system.tvx" ] || fail "no demo built at $2"

value() {  # file key: a string or number of the state
  sed -n "s/.*\"$2\":\"\{0,1\}\([^,\"]*\).*/\1/p" "$1"
}

# The scrolling bench's game: the demo with a story of its own.
cp -r --reflink=auto "$demo" "$work/scroll-game"
"$tool_bin" sty compile "$scripts/scrolling.txt" "$work/scroll-game/story/story.sty" >"$work/game.log" 2>&1 ||
  fail "scrolling.txt does not compile"

for name in title map dialogue walking scrolling; do
  mkdir "$work/$name"
  game=$demo
  [ "$name" = scrolling ] && game=$work/scroll-game
  # The benchmark idles for as long as it measures; one frame is enough here.
  sed 's/^frames 1000000$/frames 1/' "$scripts/$name.script" >"$work/$name/script.txt"
  (cd "$work/$name" && "$game_bin" --headless --seed 7 --script script.txt "$game" >"$work/game.log" 2>&1) ||
    fail "$name.script ended with code $?"
  reached=$work/$name/reached.json
  [ -s "$reached" ] || fail "$name.script wrote no reached.json"
  screen=$(value "$reached" screen)
  case $name in
  title) want=FrameProc ;;
  map | walking) want=MapFrame ;;
  dialogue | scrolling) want=StoryScreen ;;
  esac
  [ "$screen" = "$want" ] || fail "$name.script reached $screen, not $want"
  case $name in
  map | walking)
    [ "$(value "$reached" step)" = Map1Step ] || fail "$name.script: the map waits in $(value "$reached" step)"
    ;;
  dialogue)
    [ "$(value "$reached" story_step)" = DialogueStep ] || fail "dialogue.script: no dialogue page"
    ;;
  scrolling)
    [ "$(value "$reached" story_step)" = LargePictureStep ] || fail "scrolling.script: no large picture"
    ;;
  esac
done

# Eight walks of a second each, the place panels between them; eight
# scrolls of 2.4 s, a click between them.
for name in walking scrolling; do
  done_json=$work/$name/done.json
  [ -s "$done_json" ] || fail "$name.script wrote no done.json"
  [ "$name" = scrolling ] && [ "$(value "$done_json" story_step)" != LargePictureStep ] &&
    fail "scrolling.script: the large pictures ended before the last scroll"
  frames=$(($(value "$done_json" frame) - $(value "$work/$name/reached.json" frame)))
  shown=$(($(value "$done_json" shown) - $(value "$work/$name/reached.json" shown)))
  [ "$shown" -ge $((frames * 3 / 4)) ] || fail "$name.script showed $shown pictures in $frames frames"
done
echo "idle scripts test: passed"
