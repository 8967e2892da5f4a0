#!/usr/bin/env bash
# Fails naming every source file outside src/render/ and src/platform/ that includes an
# OpenGL, GLU, GLES or EGL header: gl_confined.sh SRC_DIR
set -uo pipefail
src="$1"
[[ -d "$src/render" && -d "$src/platform" ]] || { echo "FAIL: $src is not the source tree" >&2; exit 1; }
offenders="$(grep -rlE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](GL|GLES[0-9]*|EGL|KHR)/' "$src" \
    --include='*.h' --include='*.cpp' --include='*.c' | grep -vE "^$src/(render|platform)/" || true)"
if [[ -n "$offenders" ]]; then
    echo "FAIL: OpenGL headers outside the drawing and platform layers:" >&2
    echo "$offenders" >&2
    exit 1
fi
echo "OpenGL headers appear in src/render/ and src/platform/ only"
