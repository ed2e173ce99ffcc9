#!/usr/bin/env bash
# scripts/check-layers and cmake/forbidden.h catch each kind of fault: in a
# scratch copy of the tree, one fault at a time is planted (an include up a
# floor or across one, a tool including app or a floor it does not link, a
# library linking above itself, a system header, a forbidden call in a game
# file and in a tool) and the check must fail naming the file and the line.
# Look-alikes that are no faults (a comment, a string, std::remove, a member
# called open) must pass. A forbidden call compiled with the header read
# first must fail to compile, naming its file and line, while the standard
# library's headers read after it still compile.
# Usage: check_layers_test.sh SOURCE_DIR CXX
set -euo pipefail
src=$(realpath "$1")
cxx=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "check-layers test: $*"
  failures=$((failures + 1))
}

tree=$work/tree
mkdir -p "$tree/scripts"
cp -r "$src/src" "$src/tools" "$src/cmake" "$tree/"
cp "$src/scripts/check-layers" "$tree/scripts/"
"$tree/scripts/check-layers" >"$work/out" 2>&1 || fail "the tree as it is fails: $(cat "$work/out")"

# Appends one line to a file of the scratch tree, runs the check, puts the
# file back, and expects a failure naming FILE:LINE and the words given.
plant() {
  local file=$1 text=$2 words=$3
  cp "$tree/$file" "$work/saved"
  printf '%s\n' "$text" >>"$tree/$file"
  local line
  line=$(wc -l <"$tree/$file")
  if "$tree/scripts/check-layers" >"$work/out" 2>&1; then
    fail "$file: \"$text\" passes"
  elif ! grep -qF "$file:$line: " "$work/out" || ! grep -F "$file:$line: " "$work/out" | grep -qF "$words"; then
    fail "$file: \"$text\" fails without \"$file:$line: ...$words...\": $(cat "$work/out")"
  fi
  cp "$work/saved" "$tree/$file"
}

# Appends lines to a file of the scratch tree and expects the check to pass.
passes() {
  local file=$1 text=$2
  cp "$tree/$file" "$work/saved"
  printf '%s\n' "$text" >>"$tree/$file"
  "$tree/scripts/check-layers" >"$work/out" 2>&1 || fail "$file: look-alikes fail: $(cat "$work/out")"
  cp "$work/saved" "$tree/$file"
}

# Replaces the first text of a CMake file that is from with to, and expects
# the check to fail naming that line.
relink() {
  local file=$1 from=$2 to=$3 words=$4
  cp "$tree/$file" "$work/saved"
  local line
  line=$(grep -nF "$from" "$tree/$file" | head -1 | cut -d: -f1)
  [ -n "$line" ] || { fail "$file has no line \"$from\""; return; }
  FROM=$from TO=$to perl -0pi -e 's/\Q$ENV{FROM}\E/$ENV{TO}/' "$tree/$file"
  if "$tree/scripts/check-layers" >"$work/out" 2>&1; then
    fail "$file: \"$to\" passes"
  elif ! grep -F "$file:$line: " "$work/out" | grep -qF "$words"; then
    fail "$file: \"$to\" fails without \"$file:$line: ...$words...\": $(cat "$work/out")"
  fi
  cp "$work/saved" "$tree/$file"
}

# Includes.
plant src/game/random.cpp '#include "story/story_file.h"' "not on a floor below it"
plant src/input/dik.cpp '#include "audio/sound.h"' "not on a floor below it"
plant src/platform/files.cpp '#include "draw/surface.h"' "not on a floor below it"
plant src/config/port_settings.cpp '#include "draw/surface.h"' "not on a floor below it"
plant src/screens/map.cpp '#include "screens/title.h"' "the one way across"
plant src/ui/text.cpp '#include "tools/tool/tool.h"' "the tools sit above"
plant src/ui/text.cpp '#include <SDL.h>' "system or library header"
plant src/game/places.h '#include <unistd.h>' "system or library header"
plant tools/setup/model.cpp '#include "app/engine.h"' "a tool never uses app"
plant tools/tool/sty.cpp '#include "app/data_files.h"' "a tool never uses app"
plant tools/demo/main.cpp '#include "game/random.h"' "links only platform"
plant tools/setup/describe.cpp '#include "screens/screens.h"' "links only"
plant tools/setup/describe.cpp '#include "tools/tool/tool.h"' "a header of another tool"
plant tools/tool/formats.cpp '#include <sys/stat.h>' "system or library header"
plant tools/demo/art.cpp '#include <libavcodec/avcodec.h>' "system or library header"

# Links: a few words put after the start of a line of the CMake files.
relink tools/CMakeLists.txt "target_link_libraries(yunmira_setup PUBLIC" \
  "target_link_libraries(yunmira_setup PUBLIC yunmira_program" "which holds app"
relink tools/CMakeLists.txt "target_link_libraries(yunmira_tool PUBLIC" \
  "target_link_libraries(yunmira_tool PUBLIC yunmira_app" "which holds app"
relink tools/CMakeLists.txt "target_link_libraries(yunmira_video_writer PUBLIC" \
  "target_link_libraries(yunmira_video_writer PUBLIC yunmira_app" "which holds app"
relink src/CMakeLists.txt "yunmira_module(frame DEPS" "yunmira_module(frame DEPS yunmira_ui" \
  "the floor frame links ui"
plant src/CMakeLists.txt "yunmira_module(extra DEPS yunmira_platform)" "not among the floors"

# Forbidden calls, in a game file and in a tool.
calls=(
  'FILE* f = std::fopen("x", "r");|fopen()'
  'auto* f = fopen(name, "w");|fopen()'
  'const char* home = getenv("HOME");|getenv()'
  'std::getenv("HOME");|getenv()'
  'setenv("A", "1", 1);|setenv()'
  'if (std::system(command.c_str()) != 0) return;|system()'
  'FILE* p = popen("ls", "r");|popen()'
  'exit(1);|exit()'
  'std::exit(2);|exit()'
  '_exit(3);|_exit()'
  'if (fork() == 0) execvp(argv[0], argv);|fork()'
  'int fd = ::open(path, O_RDONLY);|open()'
  'unlink(path.c_str());|unlink()'
  'std::remove(path.c_str());|remove()'
  'std::rename(from, to);|rename()'
  'mkdir(dir, 0755);|mkdir()'
  'DIR* d = opendir(".");|opendir()'
  'struct stat st; stat(path, &st);|stat()'
  'std::filesystem::create_directories(dir);|std::filesystem'
  'namespace fs = std::filesystem;|std::filesystem'
  '#include <filesystem>|std::filesystem'
  'std::ifstream in(path);|file streams'
  'std::ofstream out(path, std::ios::binary);|file streams'
  '#include <fstream>|file streams'
)
for entry in "${calls[@]}"; do
  plant src/game/random.cpp "${entry%|*}" "${entry##*|}"
  plant tools/tool/formats.cpp "${entry%|*}" "${entry##*|}"
done
plant src/app/script.cpp 'std::system("true");' "system()"
plant tools/demo/content.cpp 'std::system("true");' "system()"
plant tools/setup/main.cpp 'const char* h = std::getenv("HOME");' "getenv()"

# Look-alikes that are no faults.
passes src/game/random.cpp '// fopen() and exit() in a comment, and std::filesystem too
/* system("rm") in a comment
   that goes on: getenv("HOME") */
const char* Message = "cannot open(\"x\"), exit(1)";
const char Quote = '"'"'('"'"';
void LookAlikes(std::vector<int>& v, File& file, File* p) {
    v.erase(std::remove(v.begin(), v.end(), 0), v.end());
    v.erase(std::remove_if(v.begin(), v.end(), [](int x) { return f(x, 1); }), v.end());
    file.open("x");
    p->stat(1);
    Menu::exit(2);
    ExitGame(3);
    OpenFile(4);
    std::abort();
}'
passes src/draw/surface.cpp '#include <emmintrin.h>'
passes tools/demo/video_writer.cpp '#include <libavutil/opt.h>'

# The build's own check: a forbidden call fails to compile where it is
# written, and the header breaks none of the standard library's headers.
flags=(-std=c++20 -Wall -Wextra -Werror -fsyntax-only -include "$tree/cmake/forbidden.h")
compiled=(
  'FILE* f = std::fopen("x", "r"); (void)f;|fopen'
  'const char* h = getenv("HOME"); (void)h;|getenv'
  'int r = std::system("ls"); (void)r;|system'
  'exit(1);|exit'
  'std::ifstream in("x");|ifstream'
  'std::ofstream out("x");|ofstream'
)
for entry in "${compiled[@]}"; do
  printf '#include <fstream>\n#include <string>\nvoid Planted() {\n    %s\n}\n' "${entry%|*}" >"$work/planted.cpp"
  if "$cxx" "${flags[@]}" "$work/planted.cpp" >"$work/out" 2>&1; then
    fail "\"${entry%|*}\" compiles with cmake/forbidden.h"
  elif ! grep -q "planted.cpp:4:[0-9]*: error: ${entry##*|} is for src/platform/ only" "$work/out"; then
    fail "\"${entry%|*}\" fails to compile without naming planted.cpp:4: $(cat "$work/out")"
  fi
  "$cxx" "${flags[@]:0:5}" "$work/planted.cpp" >"$work/out" 2>&1 ||
    fail "\"${entry%|*}\" does not compile even without cmake/forbidden.h: $(cat "$work/out")"
done
cat >"$work/library.cpp" <<'EOF'
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <regex>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>
int Kept(std::vector<int>& v, std::list<int>& l) {
    v.erase(std::remove(v.begin(), v.end(), 1), v.end());
    l.remove(2);
    std::fprintf(stderr, "%d\n", static_cast<int>(v.size()));
    std::abort();
}
EOF
"$cxx" "${flags[@]}" "$work/library.cpp" >"$work/out" 2>&1 ||
  fail "the standard library's headers do not compile after cmake/forbidden.h: $(cat "$work/out")"

[ "$failures" -eq 0 ] || exit 1
echo "check-layers test: every planted fault was caught"
