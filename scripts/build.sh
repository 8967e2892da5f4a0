#!/usr/bin/env bash
# Configures and builds one tree:
#   scripts/build.sh BUILD_DIR [extra cmake args...] [--targets T1 T2 ...]
# Without --targets everything is built.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="$1"; shift
cmake_args=()
targets=()
while [ $# -gt 0 ]; do
  if [ "$1" = --targets ]; then
    shift
    targets=("$@")
    break
  fi
  cmake_args+=("$1"); shift
done
source "$root/scripts/compiler-cache.sh"
cmake -S "$root" -B "$build_dir" -G Ninja "${KABRINO_CACHE_ARGS[@]}" "${cmake_args[@]}" >/dev/null
if [ ${#targets[@]} -eq 0 ]; then
  cmake --build "$build_dir" -j "$(nproc)"
else
  cmake --build "$build_dir" -j "$(nproc)" --target "${targets[@]}"
fi
