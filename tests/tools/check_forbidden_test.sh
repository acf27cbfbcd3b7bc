#!/usr/bin/env bash
# The build check names every forbidden header and call with its file and line, and lets
# look-alikes through; and names an include of a game folder from one below it.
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
! grep -q "fine.cpp" <<<"$out" || fail "look-alikes were flagged"
! grep -qE "reaches_down.cpp|reaches_up.cpp:3:" <<<"$out" || fail "an include from below was flagged"
bash "$root/tools/check_forbidden.sh" "$root" >/dev/null || fail "the project itself does not pass"
echo "check_forbidden: all cases pass"
