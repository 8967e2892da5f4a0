#!/usr/bin/env bash
# Runs a 32-bit Windows program with 32-bit Wine (wine32:i386), on a machine of either kind:
#   wine32.sh PROGRAM.exe [ARGS...]   runs it in $WINEPREFIX (default ~/.wine)
#   wine32.sh --prepare               only readies the prefix for it
#   wine32.sh --way                   says how 32-bit programs run here, and exits
# Where the kernel runs 32-bit programs (or an interpreter is registered for them), that is
# /usr/lib/wine/wine itself. Where it does not, the same loader runs inside qemu's user-mode
# emulator (build-qemu/qemu-i386, which scripts/install-deps.sh fetches), without any system
# registration: Wine is told not to re-exec itself, and the prefix's 32-bit half (syswow64),
# which 64-bit wineboot cannot make without running 32-bit code, is made once by Wine's own
# 32-bit setup inside the emulator (15 s to a minute, once per prefix).
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
wine=/usr/lib/wine/wine
qemu="${KABRINO_QEMU_I386:-$root/build-qemu/qemu-i386}"

fail() {
    echo "wine32.sh: $*" >&2
    exit 1
}

[ -x "$wine" ] || fail "no $wine: bash scripts/install-deps.sh installs wine32:i386"
probe="$(bash "$root/scripts/runs-32bit.sh")"
probed=$?
if [ "$probed" -eq 1 ]; then
    [ -x "$qemu" ] || fail "$probe, and there is no $qemu: bash scripts/install-deps.sh fetches it"
    way="qemu: $("$qemu" --version | head -1) at $qemu"
else
    way="$probe"
fi
case "${1:-}" in
--way) echo "$way"; exit 0 ;;
"") fail "usage: wine32.sh PROGRAM.exe [ARGS...] | --prepare | --way" ;;
esac
if [ "$probed" -ne 1 ]; then
    [ "$1" = --prepare ] && exit 0
    exec "$wine" "$@"
fi

# The loader would start its preloader as a new process, which the emulator cannot follow.
export WINELOADERNOEXEC=1
# qemu before 8 takes Wine's MAP_FIXED_NOREPLACE as a hint; a reserved guest space honours it.
major="$("$qemu" --version | sed -n '1s/.*version \([0-9]*\)\..*/\1/p')"
[ "${major:-0}" -lt 8 ] && export QEMU_RESERVED_VA=0xfffe0000

prefix="${WINEPREFIX:-$HOME/.wine}"
if [ ! -f "$prefix/drive_c/windows/syswow64/kernel32.dll" ]; then
    if [ ! -f "$prefix/system.reg" ]; then
        # Its 64-bit half; the 32-bit part it tries to start fails here, and is done below.
        /usr/lib/wine/wine64 wineboot -i >/dev/null 2>&1
    fi
    inf=/usr/share/wine/wine.inf
    [ -f "$inf" ] || fail "no $inf"
    # What 64-bit wineboot starts for the 32-bit half: bootstrap mode lets the loader take
    # its builtin DLLs while syswow64 is still empty.
    WINEBOOTSTRAPMODE=1 "$qemu" "$wine" 'C:\windows\syswow64\rundll32.exe' \
        setupapi,InstallHinfSection Wow64Install 128 "\\\\?\\unix$inf" </dev/null >/dev/null 2>&1
    [ -f "$prefix/drive_c/windows/syswow64/kernel32.dll" ] ||
        fail "the 32-bit half of $prefix could not be made inside $qemu"
fi
[ "$1" = --prepare ] && exit 0
exec "$qemu" "$wine" "$@"
