#!/usr/bin/env bash
# Fails when code under engine/ or game/ includes a platform header or calls something that
# reaches the machine directly (files, environment, clocks, randomness, processes, consoles).
# Those belong to platform/; the engine and the game reach them through engine interfaces.
# Prints one "file:line: forbidden ..." per offence. A line may opt out with
# "// forbidden-check: allow" when it only names such a thing (in a comment or a string).
# Under engine/, game/ and platform/ an include names its file from the repository root,
# never by a path that climbs out of the including file's folder ("../"): the layers' include
# folders (CMakeLists.txt) decide what each layer can see, and a relative path would walk past
# them.
# The folders of game/ include only from the folders below them in tools/game_folders.txt.
set -u
folders="$(cd "$(dirname "$0")" && pwd)/game_folders.txt"
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root" || exit 2

headers='SDL[^>"]*|unistd\.h|fcntl\.h|sys/[^>"]*|windows\.h|dirent\.h|pthread\.h|signal\.h|dlfcn\.h|cstdio|stdio\.h|iostream|fstream|cstdlib|stdlib\.h|ctime|time\.h|chrono|thread|random|filesystem|csignal'
calls='(fopen|freopen|fdopen|getenv|secure_getenv|setenv|putenv|system|popen|rand|srand|clock|gettimeofday|clock_gettime|localtime|gmtime|printf|fprintf|puts|fork|execvp?e?|execlp?e?|sleep|usleep|time)[[:space:]]*\('
more='std::random_device|std::chrono::(system_clock|steady_clock|high_resolution_clock)|std::(cout|cerr|clog)\b|std::this_thread'

status=0
while IFS= read -r hit; do
  echo "$hit"
  status=1
done < <(
  {
    grep -rnE --include='*.h' --include='*.cpp' "^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"]($headers)[>\"]" engine game \
      | sed 's/$/   <- forbidden header/'
    grep -rnE --include='*.h' --include='*.cpp' "(^|[^.>:_[:alnum:]]|[^_[:alnum:]](std)?::)$calls" engine game \
      | grep -vE '^[^:]+:[0-9]+:[[:space:]]*//' \
      | sed 's/$/   <- forbidden call/'
    grep -rnE --include='*.h' --include='*.cpp' "$more" engine game \
      | sed 's/$/   <- forbidden call/'
    grep -rnE --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]*/)?\.\./' \
      engine game platform 2>/dev/null \
      | sed 's/$/   <- include by a relative path/'
    grep -rnE --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"game/[a-z_]+/' \
      game 2>/dev/null \
      | awk -v list="$folders" '
          BEGIN { n = 0; while ((getline line < list) > 0) if (line !~ /^[[:space:]]*(#|$)/) rank[line] = n++ }
          {
            split($0, path, "/"); from = path[2]
            if (from ~ /:/) next  # a file of game/ itself
            if (!(from in rank)) { print $0 "   <- game/" from "/ is not in tools/game_folders.txt"; next }
            match($0, /"game\/[a-z_]+\//); to = substr($0, RSTART + 6, RLENGTH - 7)
            if (!(to in rank)) print $0 "   <- game/" to "/ is not in tools/game_folders.txt"
            else if (rank[to] > rank[from]) print $0 "   <- game/" from "/ includes game/" to "/, which stands above it"
          }'
  } | grep -v 'forbidden-check: allow'
)
if [ $status -ne 0 ]; then
  echo "error: engine/ and game/ must reach files, clocks, the environment and the console through engine interfaces (platform/ implements them); includes name their file from the repository root" >&2
fi
exit $status
