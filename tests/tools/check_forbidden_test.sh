#!/usr/bin/env bash
# The build check names every forbidden header and call with its file and line, and lets
# look-alikes through; and names an include of a game folder from one below it, however the
# include is spelt (quotes or angle brackets, through "./" or "../").
set -u
root=$(cd "$(dirname "$0")/../.." && pwd)
out=$(bash "$root/tools/check_forbidden.sh" "$root/tests/fixtures/forbidden" 2>&1)
status=$?
fail() { echo "FAIL: $1"; echo "$out"; exit 1; }
[ $status -ne 0 ] || fail "the check passed a file with offences"
for expected in "engine/reaches_out.cpp:2:" "engine/reaches_out.cpp:3:" "engine/reaches_out.cpp:6:" \
                "engine/reaches_out.cpp:9:" "engine/reaches_out.cpp:12:" "engine/reaches_out.cpp:14:" \
                "game/core/reaches_up.cpp:2:" "game/core/reaches_up.cpp:4:"; do
  grep -qF "$expected" <<<"$out" || fail "missing $expected"
done
for line in 7 8 9 10 11; do
  expected="game/core/reaches_up.cpp:$line:"
  grep -F "$expected" <<<"$out" | grep -qF "which stands above it" ||
    fail "the include of a higher folder at $expected was not named"
done
for line in 3 13 14 15 16; do
  ! grep -qF "game/core/reaches_up.cpp:$line:" <<<"$out" || fail "an include from below was flagged at line $line"
done
! grep -q "fine.cpp" <<<"$out" || fail "look-alikes were flagged"
! grep -q "reaches_down.cpp" <<<"$out" || fail "an include from below was flagged"
bash "$root/tools/check_forbidden.sh" "$root" >/dev/null || fail "the project itself does not pass"
echo "check_forbidden: all cases pass"
