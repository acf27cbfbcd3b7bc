#!/usr/bin/env bash
# Fails when code under engine/ or game/ includes a platform header or calls something that
# reaches the machine directly (files, environment, clocks, randomness, processes, consoles).
# Those belong to platform/; the engine and the game reach them through engine interfaces.
# Prints one "file:line: forbidden ..." per offence. A line may opt out with
# "// forbidden-check: allow" when it only names such a thing (in a comment or a string).
# Under engine/, game/ and platform/ an include names its file from the repository root,
# never by a path that climbs out of the including file's folder ("../", in quotes or angle
# brackets): the layers' include folders (CMakeLists.txt) decide what each layer can see, and
# a relative path would walk past them.
# The folders of game/ include only from the folders below them in tools/game_folders.txt,
# however the include is spelt: quotes or angle brackets, through "./" or "../".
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
    grep -rnE --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]([^">]*/)?\.\./' \
      engine game platform 2>/dev/null \
      | sed 's/$/   <- include by a relative path/'
    # Every include under game/, in quotes or angle brackets, is resolved the ways the compiler
    # may find it: from the repository root (an include folder is a link to a source folder),
    # and from the including file's own folder. "./game/app/x.h", "game/core/../app/x.h" and,
    # from game/core/, "../app/x.h" or <game/app/x.h> all name game/app/.
    grep -rnE --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"][^">]+[">]' \
      game 2>/dev/null \
      | awk -v list="$folders" '
          BEGIN { n = 0; while ((getline line < list) > 0) if (line !~ /^[[:space:]]*(#|$)/) rank[line] = n++ }
          # The path without "." and "x/.." segments; "" when it climbs above its start.
          function normal(path,    parts, count, kept, i, out) {
            count = split(path, parts, "/"); kept = 0
            for (i = 1; i <= count; i++) {
              if (parts[i] == "" || parts[i] == ".") continue
              if (parts[i] == "..") { if (kept == 0) return ""; kept--; continue }
              stack[++kept] = parts[i]
            }
            out = ""
            for (i = 1; i <= kept; i++) out = out (i > 1 ? "/" : "") stack[i]
            return out
          }
          # The game folder a path names ("game/<folder>/..."), or "".
          function folder(path,    parts) {
            if (split(path, parts, "/") < 3 || parts[1] != "game") return ""
            return parts[2]
          }
          function judge(line, from, to) {
            if (to == "" || to == from) return 0
            if (!(from in rank)) { print line "   <- game/" from "/ is not in tools/game_folders.txt"; return 1 }
            if (!(to in rank)) { print line "   <- game/" to "/ is not in tools/game_folders.txt"; return 1 }
            if (rank[to] > rank[from]) { print line "   <- game/" from "/ includes game/" to "/, which stands above it"; return 1 }
            return 0
          }
          {
            line = $0
            file = substr(line, 1, index(line, ":") - 1)
            split(file, path, "/"); from = path[2]
            if (index(from, ".")) next  # a file of game/ itself
            match(line, /include[[:space:]]*[<"][^">]+/)
            spec = substr(line, RSTART, RLENGTH); sub(/^include[[:space:]]*[<"]/, "", spec)
            dir = file; sub(/\/[^\/]*$/, "", dir)
            if (!judge(line, from, folder(normal(spec)))) judge(line, from, folder(normal(dir "/" spec)))
          }'
  } | grep -v 'forbidden-check: allow'
)
if [ $status -ne 0 ]; then
  echo "error: engine/ and game/ must reach files, clocks, the environment and the console through engine interfaces (platform/ implements them); includes name their file from the repository root" >&2
fi
exit $status
