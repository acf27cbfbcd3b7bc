#!/usr/bin/env bash
# The figures of the game in docs/content.md are those tools/content_figures.sh counts in the
# shipped content.
set -u
root=$(cd "$(dirname "$0")/../.." && pwd)
figures=$(bash "$root/tools/content_figures.sh" "$root/resources") || { echo "FAIL: the count fails"; exit 1; }
# The docs' sentence may be wrapped, and names the maps in words: compare what follows them,
# with white space run together.
docs=$(tr '\n' ' ' < "$root/docs/content.md" | tr -s ' ')
case "$docs" in
  *"${figures#* maps, }"*) exit 0 ;;
esac
echo "FAIL: docs/content.md does not say: $figures"
exit 1
