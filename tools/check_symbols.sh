#!/usr/bin/env bash
# Fails when a library calls something outside itself that tools/allowed_symbols.txt does not
# allow, naming each such symbol and the object files that call it.
#
#   check_symbols.sh NM ALLOWED LIBRARY...
#
# The libraries are given lowest layer first; each may use what it and the ones before it
# define. Only the last one is checked. Names are compared demangled.
set -u
[ $# -ge 3 ] || { echo "usage: check_symbols.sh NM ALLOWED LIBRARY..." >&2; exit 2; }
nm=$1
allowed=$2
shift 2
checked=${!#}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for library in "$@"; do
  "$nm" -C --defined-only "$library" || exit 2
done 2>/dev/null | sed -nE 's/^[0-9a-fA-F]+ [A-Za-z] //p' | LC_ALL=C sort -u >"$work/defined"
# "symbol<TAB>object" for every undefined reference.
"$nm" -C -u "$checked" 2>/dev/null \
  | awk '/\.o:$/ { object = substr($0, 1, length($0) - 1); next }
         /^ +U / { sub(/^ +U /, ""); print $0 "\t" object }' >"$work/undefined" || exit 2
grep -vE '^[[:space:]]*(#|$)' "$allowed" >"$work/patterns"

cut -f1 "$work/undefined" | LC_ALL=C sort -u | LC_ALL=C comm -23 - "$work/defined" \
  | grep -vxE -f "$work/patterns" >"$work/offences"
if [ ! -s "$work/offences" ]; then
  exit 0
fi
while IFS= read -r symbol; do
  objects=$(awk -F'\t' -v s="$symbol" '$1 == s { print $2 }' "$work/undefined" | sort -u | paste -sd, -)
  echo "$(basename "$checked") ($objects): calls $symbol"
done <"$work/offences"
echo "error: $(basename "$checked") may call outside itself only what tools/allowed_symbols.txt lists; the machine is reached through engine interfaces" >&2
exit 1
