#!/usr/bin/env bash
# A game folder the player cannot write, run as an unprivileged user (root
# writes through read-only bits): `--paths` names it read-only, the
# configurator's "system.tvx", the game's sound switches, a gallery mark
# ("image.see") and screenshots go to the per-game folder under
# $XDG_DATA_HOME/yunmira/, the
# game reads them there first, and the game folder is left exactly as it was.
# A writable copy of the same folder is used in place. Exit 77 (skipped) where
# no user can be taken.
set -euo pipefail
game_bin=$(realpath "$1")
setup_bin=$(realpath "$2")
demo=$(realpath "$3")
tool=$(realpath "$4")
work=$(mktemp -d)
trap 'chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT
fail() { echo "read-only test: $*"; exit 1; }

if [ "$(id -u)" -eq 0 ]; then
  if ! setpriv --reuid=nobody --regid=nogroup --clear-groups true 2>/dev/null; then
    echo "read-only test: skipped: cannot become the user nobody with setpriv"
    exit 77
  fi
  as_player() { setpriv --reuid=nobody --regid=nogroup --clear-groups env HOME=/nonexistent "$@"; }
else
  as_player() { "$@"; }
fi
# The programs and the demo must be readable by that user.
as_player test -x "$game_bin" && as_player test -r "$demo/system.tvx" ||
  { echo "read-only test: skipped: the build is not readable by the user nobody"; exit 77; }

chmod 755 "$work"
cp -r "$demo" "$work/game"
# The first morning opens with a gallery picture, so that a gallery mark is
# written ("image.see").
"$tool" sty decompile "$demo/story/story.sty" >"$work/story.txt"
sed -i '0,/^  SetPicture1 /s//  ShowLargePicture "EC001,0,0,"\n&/' "$work/story.txt"
"$tool" sty compile "$work/story.txt" "$work/game/story/story.sty" >/dev/null
"$tool" im4 extract "$demo/story/story.im4" "$work/pictures" >/dev/null
cp "$work/pictures/長老家內景.png" "$work/pictures/EC001.png"
"$tool" im4 pack "$work/pictures" "$work/game/story/story.im4" >/dev/null
# A saved game in the game folder, as the original left it.
printf 'name "小白"\nlevel 2\nFoxName "小白"\nSavedPlace "長老家內"\nManaLevel 2\nMonth 3\nDay 2\nDayCount 2\nHour 5\n' >"$work/slot.txt"
"$tool" save build "$work/slot.txt" "$work/game/f03.sav"
chmod -R a-w "$work/game"
mkdir "$work/data"
[ "$(id -u)" -eq 0 ] && chown nobody "$work/data"
export XDG_DATA_HOME=$work/data
before=$(cd "$work/game" && find . -type f -exec md5sum {} + | sort)

paths=$(as_player "$game_bin" --paths "$work/game")
grep -q "^game folder: $work/game (read-only)$" <<<"$paths" || fail "not read-only: $paths"
own=$(sed -n 's/^per-game folder: //p' <<<"$paths")
[[ "$own" == "$work/data/yunmira/game-"* ]] || fail "per-game folder $own"
grep -q "^the game writes to: $own$" <<<"$paths" || fail "writes elsewhere: $paths"

# The configurator writes its file into the per-game folder.
as_player "$setup_bin" --defaults "$work/game" || fail "the configurator could not write"
[ -f "$own/system.tvx" ] || fail "no system.tvx in the per-game folder"

# The game reads it there, and its
# sound switch is written back there.
printf 'until VideoClickWait 5\nclick 320 240\nuntil FrameProc 100\nframes 30\nhold F5\nframes 3\nrelease F5\nframes 5\n' >"$work/music.txt"
as_player "$game_bin" --headless --script "$work/music.txt" "$work/game" 2>"$work/err" ||
  fail "the game did not run: $(cat "$work/err")"
"$setup_bin" --show "$own/system.tvx" | grep -q "^music: off$" || fail "the music switch was not kept"
"$setup_bin" --show "$work/game/system.tvx" | grep -q "^music: on$" || fail "the game folder's file changed"
as_player "$game_bin" --check-data "$work/game" || fail "the data check fails on the read-only demo"

# A second run reads the per-game copy first: switched again, music is on.
as_player "$game_bin" --headless --script "$work/music.txt" "$work/game" 2>"$work/err" ||
  fail "the second run failed: $(cat "$work/err")"
"$setup_bin" --show "$own/system.tvx" | grep -q "^music: on$" || fail "the per-game copy was not read first"

# The gallery mark of a picture shown goes to the per-game folder too.
printf 'until VideoClickWait 5\nclick 320 240\nuntil FrameProc 10\nframes 3\nclick 300 180\nframes 3\ntype 小白\nframes 3\nclick 450 185\nuntil StoryScreen 30\nframes 10\nstate -\n' >"$work/story.txt"
as_player "$game_bin" --headless --seed 1 --script "$work/story.txt" "$work/game" >"$work/state" 2>"$work/err" ||
  fail "the story run failed: $(cat "$work/err")"
grep -q '"story_step": *"LargePictureStep"' "$work/state" || fail "no large picture: $(cat "$work/state")"
[ -s "$own/image.see" ] || fail "no gallery mark in the per-game folder"

# Every F12 saves a picture into the per-game folder, the second too.
printf 'until VideoClickWait 5\nclick 320 240\nuntil FrameProc 10\nframes 3\nclick 300 180\nframes 3\ntype 小白\nframes 3\nclick 450 185\nuntil StoryScreen 30\nframes 10\nhold F12\nframes 1\nrelease F12\nframes 2\nhold F12\nframes 1\nrelease F12\nframes 2\n' >"$work/shots.txt"
as_player "$game_bin" --headless --seed 1 --script "$work/shots.txt" "$work/game" 2>"$work/err" ||
  fail "the screenshot run failed: $(cat "$work/err")"
[ "$(find "$own/screenshots" -name '*.png' | wc -l)" -eq 2 ] ||
  fail "not two screenshots in the per-game folder: $(ls "$own/screenshots" 2>&1) $(cat "$work/err")"

# That slot loads from the title, and saving over it through the menu
# writes the slot and its backup (the game folder's file) to the per-game
# folder.
printf 'until VideoClickWait 5\nclick 320 240\nuntil FrameProc 10\nframes 3\nclick 300 220\nuntil LoadScreenStep 10\nframes 2\nclick 100 305\nuntil StoryScreen 30\nframes 5\nclick 560 358\nframes 3\nclick 580 307\nframes 3\nclick 250 190\nuntil SaveScreenStep 10\nframes 2\nclick 100 305\nuntil StoryScreen 10\nframes 3\nstate -\n' >"$work/save.txt"
as_player "$game_bin" --headless --seed 1 --script "$work/save.txt" "$work/game" >"$work/state" 2>"$work/err" ||
  fail "the save run failed: $(cat "$work/err") $(cat "$work/state")"
grep -q '"running_event": *"第二天早上"' "$work/state" || fail "the slot did not load: $(cat "$work/state")"
grep -q '"messages": *\[\]' "$work/state" || fail "messages while saving: $(cat "$work/err")"
[ -s "$own/f03.sav" ] || fail "no slot in the per-game folder"
cmp -s "$own/f03.sav.bak" "$work/game/f03.sav" || fail "the backup is not the game folder's slot"
"$tool" save dump "$own/f03.sav" | grep -q '^SavedEvent "第二天早上"$' || fail "the slot does not hold the save"

after=$(cd "$work/game" && find . -type f -exec md5sum {} + | sort)
[ "$before" = "$after" ] || fail "the read-only game folder changed"

# A writable game folder is used in place and gets no copy elsewhere.
cp -r "$demo" "$work/open"
chmod -R a+rwX "$work/open"
paths=$(as_player "$game_bin" --paths "$work/open")
grep -q "^the game writes to: $work/open$" <<<"$paths" || fail "writable folder: $paths"
as_player "$game_bin" --headless --script "$work/music.txt" "$work/open" 2>"$work/err" ||
  fail "the run on a writable folder failed: $(cat "$work/err")"
"$setup_bin" --show "$work/open/system.tvx" | grep -q "^music: off$" || fail "not written in place"
own_open=$(sed -n 's/^per-game folder: //p' <<<"$paths")
[ ! -e "$own_open/system.tvx" ] || fail "a writable folder's file went to its per-game folder"
echo "read-only test: passed"
