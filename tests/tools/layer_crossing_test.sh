#!/usr/bin/env bash
# Builds each layer case (tests/CMakeLists.txt) and checks that the crossings are refused
# because the header is not found, and that the cases within the rules build.
#
#   layer_crossing_test.sh CMAKE BUILD_DIR TARGET:refused|builds:FIXTURE...
set -u
cmake=$1
build=$2
shift 2
root=$(cd "$(dirname "$0")/../.." && pwd)
failures=0
for case in "$@"; do
  IFS=: read -r target expect fixture <<<"$case"
  header=$(sed -nE 's/^#include [<"]([^">]+)[">]/\1/p' "$root/tests/fixtures/layers/$fixture.cpp" | head -1)
  out=$("$cmake" --build "$build" --target "$target" 2>&1)
  status=$?
  if [ "$expect" = refused ]; then
    if [ $status -eq 0 ]; then
      echo "FAIL: $target built, but it includes $header across a layer boundary"
      failures=$((failures + 1))
    elif ! grep -qE "$header.*(No such file|not found)|'$header' file not found" <<<"$out"; then
      echo "FAIL: $target was refused, but not for $header:"
      echo "$out" | tail -20
      failures=$((failures + 1))
    else
      echo "ok: $target refused ($header not found)"
    fi
  elif [ $status -ne 0 ]; then
    echo "FAIL: $target may include $header, but did not build:"
    echo "$out" | tail -20
    failures=$((failures + 1))
  else
    echo "ok: $target built"
  fi
done
[ $failures -eq 0 ] || exit 1
echo "layer crossings: all cases pass"
