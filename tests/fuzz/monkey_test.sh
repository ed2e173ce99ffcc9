#!/usr/bin/env bash
# The monkey's own run: two monkeys of one seed at once each play in a
# scratch folder of their own and agree; one stopped by a signal still
# prints its summary, names the signal and leaves no scratch folder.
set -euo pipefail
monkey=$1
demo=$2
work=$(mktemp -d)
export TMPDIR=$work
trap 'rm -rf "$work"' EXIT
fail() { echo "monkey test: $*"; exit 1; }

"$monkey" --frames 3000 --seed 77 "$demo" >"$work/a" 2>&1 &
a=$!
"$monkey" --frames 3000 --seed 77 "$demo" >"$work/b" 2>&1 &
b=$!
wait $a || fail "the first run failed: $(cat "$work/a")"
wait $b || fail "the second run failed: $(cat "$work/b")"
summary() { grep '^monkey: 3000 frames' "$1" | sed 's/ in [0-9.]* s ([0-9]* frames\/s)//'; }
[ -n "$(summary "$work/a")" ] || fail "no summary: $(cat "$work/a")"
[ "$(summary "$work/a")" = "$(summary "$work/b")" ] || fail "two runs of one seed differ"

"$monkey" --frames 100000000 --seed 78 "$demo" >"$work/c" 2>&1 &
c=$!
sleep 1
kill -TERM $c
status=0
wait $c || status=$?
[ $status -eq 143 ] || fail "exit $status after SIGTERM: $(cat "$work/c")"
grep -q '^monkey: [0-9]* frames in .*, stopped by signal 15' "$work/c" ||
  fail "no summary after SIGTERM: $(cat "$work/c")"
leftover=$(find "$work" -maxdepth 1 -name 'yunmira-monkey-*')
[ -z "$leftover" ] || fail "scratch folders left: $leftover"
echo "monkey test: passed"
