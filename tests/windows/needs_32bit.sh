#!/usr/bin/env bash
# Runs the 32-bit Windows build's test given as the arguments where this machine can run it,
# saying which way (the kernel itself, a registered interpreter, or qemu-i386 started by
# scripts/wine32.sh), and otherwise exits 77, which ctest reports as a skip, saying why:
#   needs_32bit.sh COMMAND...
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
if [ ! -x /usr/lib/wine/wine ]; then
    echo "SKIP: 32-bit Wine (/usr/lib/wine/wine, package wine32:i386) is not installed: bash scripts/install-deps.sh installs it"
    exit 77
fi
if ! way="$(bash "$root/scripts/wine32.sh" --way 2>&1)"; then
    echo "SKIP: ${way#wine32.sh: }, so 32-bit Wine cannot run the 32-bit exe"
    exit 77
fi
echo "32-bit programs here: $way"
exec "$@"
