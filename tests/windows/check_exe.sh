#!/usr/bin/env bash
# Checks a cross-built kabrino.exe without running it: check_exe.sh EXE FORMAT DLL...
# FORMAT is objdump's name for the object format (pei-x86-64, pei-i386); the DLLs are
# exactly those it may import (any case), so a runtime left dynamic (libstdc++, libgcc,
# winpthread) or a stray dependency shows up.
set -uo pipefail
exe="$1"
format="$2"
shift 2
test_name="$(basename "$(dirname "$exe")")"
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/e2e_lib.sh"

[ -f "$exe" ] || fail "no $exe: build it with bash scripts/build-windows.sh"
objdump=x86_64-w64-mingw32-objdump
[ "$format" = pei-i386 ] && objdump=i686-w64-mingw32-objdump
headers="$("$objdump" -p "$exe")" || fail "$objdump cannot read $exe"

grep -Eq "file format ${format}([[:space:]]|$)" <<<"$headers" ||
    fail "not $format: $(echo "$headers" | grep 'file format')"
magic=020b  # PE32+
[ "$format" = pei-i386 ] && magic=010b  # PE32
grep -Eq "^Magic[[:space:]]+$magic" <<<"$headers" || fail "optional header is not $magic"
grep -Eq "^Subsystem[[:space:]]+00000002" <<<"$headers" || fail "not a GUI program"

imports="$(echo "$headers" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr 'A-Z' 'a-z' | sort -u | tr '\n' ' ')"
expected="$(printf '%s\n' "$@" | tr 'A-Z' 'a-z' | sort -u | tr '\n' ' ')"
[ "$imports" = "$expected" ] || fail "imports [${imports% }], expected [${expected% }]"
# The project's icon, for Explorer and the task bar.
command -v wrestool >/dev/null || fail "wrestool is not installed (Debian package icoutils)"
[ -n "$(wrestool -l --type=group_icon "$exe")" ] || fail "no icon among its resources"
# The icon group's directory: a 6-byte header with the count, then 14 bytes an image, its
# first byte the width (0 for 256).
sizes="$(wrestool -x --raw --type=group_icon "$exe" | od -An -tu1 -v | tr -s ' \n' '\n' | grep . |
    awk 'NR == 5 { n = $1 } NR > 6 && (NR - 7) % 14 == 0 && (NR - 7) / 14 < n { print ($1 == 0 ? 256 : $1) }' |
    sort -n | tr '\n' ' ')"
[ "$sizes" = "16 32 48 256 " ] || fail "its icon has sizes [${sizes% }], expected [16 32 48 256]"
echo "PASS: $format, imports ${imports% }, icon ${sizes% }, $(stat -c %s "$exe") bytes"
