#!/usr/bin/env bash
# The symbol check names the calls to the machine of a library and its object file, lets the
# allowed ones through, and passes the engine and the game as built.
#
#   check_symbols_test.sh CXX AR NM ENGINE_LIBRARY GAME_LIBRARY
set -u
cxx=$1
ar=$2
nm=$3
engine=$4
game=$5
root=$(cd "$(dirname "$0")/../.." && pwd)
check=(bash "$root/tools/check_symbols.sh" "$nm" "$root/tools/allowed_symbols.txt")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $1"; echo "$out"; exit 1; }

"$cxx" -std=c++20 -O1 -c "$root/tests/fixtures/layers/calls_the_machine.cpp" -o "$work/calls_the_machine.o" \
  || { echo "FAIL: the fixture does not compile"; exit 1; }
"$ar" qc "$work/libfixture.a" "$work/calls_the_machine.o"
out=$("${check[@]}" "$work/libfixture.a" 2>&1)
status=$?
[ $status -ne 0 ] || fail "the check passed a library that opens files and reads the clock"
grep -q "calls_the_machine.o): calls fopen" <<<"$out" || fail "fopen is not named with its object"
grep -q "calls time" <<<"$out" || fail "time is not named"
! grep -qE "calls (memcpy|sqrt)" <<<"$out" || fail "an allowed call was named"

out=$("${check[@]}" "$engine" 2>&1) || fail "the engine calls outside the allowed list"
out=$("${check[@]}" "$engine" "$game" 2>&1) || fail "the game calls outside the allowed list"
# The engine may not call the game: the game's symbols count only for the game.
out=$("${check[@]}" "$game" 2>&1)
[ $? -ne 0 ] || fail "the game checked without the engine should call engine symbols"
echo "check_symbols: all cases pass"
