#!/usr/bin/env bash
# Puts qemu's user-mode emulator for 32-bit x86 programs, statically linked, at
# DIR/qemu-i386 (default: build-qemu/ in the repository), for machines whose kernel does not
# run 32-bit programs itself. It comes from Debian's bookworm-backports (qemu 10), fetched
# with a private apt source list and unpacked, so the system's apt sources and installed
# packages stay as they are; when that fails, Debian 12's own qemu-user-static (qemu 7.2,
# which needs scripts/wine32.sh's workaround) the same way. Does nothing when DIR has one.
#   bash scripts/fetch-qemu-i386.sh [DIR]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
dir="${1:-$root/build-qemu}"
[ -x "$dir/qemu-i386" ] && exit 0
mkdir -p "$dir"
work="$(mktemp -d "$dir/fetch.XXXXXX")"
trap 'rm -rf "$work"' EXIT
# apt's download user writes into the folder too.
chmod 755 "$work"

# The backports suite alone, in lists and caches of its own; the keyring is Debian's.
mkdir -p "$work/lists/partial" "$work/cache/archives/partial"
echo "deb [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm-backports main" \
    >"$work/sources.list"
private=(-o Dir::Etc::SourceList="$work/sources.list" -o Dir::Etc::SourceParts=/dev/null
         -o Dir::State::Lists="$work/lists" -o Dir::Cache="$work/cache" -o APT::Architectures::=amd64
         -o APT::Sandbox::User=root)

unpack() {  # DEB BINARY: the one emulator out of a package that holds them all
    dpkg-deb --fsys-tarfile "$1" | tar -x -C "$work" "./usr/bin/$2"
    mv "$work/usr/bin/$2" "$dir/qemu-i386.new"
    "$dir/qemu-i386.new" --version | head -1
    mv "$dir/qemu-i386.new" "$dir/qemu-i386"
}

if (cd "$work" && apt-get "${private[@]}" -q update >"$work/apt.log" 2>&1 &&
        apt-get "${private[@]}" -q download qemu-user/bookworm-backports >>"$work/apt.log" 2>&1); then
    unpack "$work"/qemu-user_*.deb qemu-i386
else
    echo "kabrino: no qemu-user from bookworm-backports ($(tail -1 "$work/apt.log")); taking Debian 12's qemu-user-static" >&2
    (cd "$work" && apt-get -o APT::Sandbox::User=root -q download qemu-user-static >>"$work/apt.log" 2>&1) ||
        { echo "kabrino: no qemu-i386 could be fetched: $(tail -3 "$work/apt.log")" >&2; exit 1; }
    unpack "$work"/qemu-user-static_*.deb qemu-i386-static
fi
