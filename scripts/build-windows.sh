#!/usr/bin/env bash
# Cross-builds kabrino.exe, kabrino-capture.exe (state snapshots only) and mci_threads.exe (a
# test of the media layer alone) for Windows with MinGW-w64: 64-bit into build-win64/, 32-bit
# into build-win32/ (each statically linked, so the exe runs alone).
#   bash scripts/build-windows.sh [BUILD_ROOT]   (default: the repository)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="${1:-$root}"
bash "$root/scripts/install-deps.sh"
source "$root/scripts/compiler-cache.sh"
jobs="$(nproc)"
for target in win64:x86_64 win32:i686; do
    dir="$out/build-${target%%:*}"
    cmake -S "$root" -B "$dir" -G Ninja "${KABRINO_CACHE_ARGS[@]}" \
        -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchains/mingw-w64-${target#*:}.cmake" >/dev/null
    cmake --build "$dir" -j "$jobs" --target kabrino kabrino-capture mci_threads
    echo "built $dir/kabrino.exe, $dir/kabrino-capture.exe and $dir/mci_threads.exe"
done
