#!/usr/bin/env bash
# Fails when a C++ file is not formatted as .clang-format says, naming each such file.
set -u
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.h' '*.cpp')
[ ${#files[@]} -eq 0 ] && exit 0
clang-format --dry-run --Werror "${files[@]}"
