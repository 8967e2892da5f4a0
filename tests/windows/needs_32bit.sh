#!/usr/bin/env bash
# Runs the 32-bit Windows build's test given as the arguments where this machine can run it,
# and otherwise exits 77, which ctest reports as a skip, saying why:
#   needs_32bit.sh COMMAND...
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
if ! bash "$root/scripts/runs-32bit.sh"; then
    echo "SKIP: this kernel does not run 32-bit programs (no IA-32 emulation), so 32-bit Wine cannot run the 32-bit exe"
    exit 77
fi
if [ ! -x /usr/lib/wine/wine ]; then
    echo "SKIP: 32-bit Wine (/usr/lib/wine/wine, package wine32:i386) is not installed: bash scripts/install-deps.sh installs it"
    exit 77
fi
exec "$@"
