#!/usr/bin/env bash
# Makes the release packages from the builds already made (scripts/build.sh build, or
# scripts/run.sh; scripts/build-windows.sh):
#   scripts/package.sh [--out DIR] [--builds ROOT]
# into DIR (default dist/): kabrino-VERSION-linux-x86_64.tar.gz, kabrino_VERSION_amd64.deb,
# kabrino-VERSION-win64.zip and kabrino-VERSION-win32.zip, from ROOT/build, ROOT/build-win64
# and ROOT/build-win32 (default: the repository). The same commit gives the same bytes: every
# file dated the last commit's time, archived in name order, compressed without a date.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$root/dist"
builds="$root"
while [ $# -gt 0 ]; do
    case "$1" in
    --out) out="$2"; shift 2 ;;
    --builds) builds="$2"; shift 2 ;;
    *) echo "package.sh: unknown argument '$1' (--out DIR, --builds ROOT)" >&2; exit 2 ;;
    esac
done

version="$(sed -n 's/^project(kabrino VERSION \([0-9][0-9.]*\) .*/\1/p' "$root/CMakeLists.txt")"
[ -n "$version" ] || { echo "package.sh: no version in CMakeLists.txt's project()" >&2; exit 1; }

linux="$builds/build"
missing=0
need() {  # FILE WHAT-MAKES-IT
    if [ ! -f "$1" ]; then
        echo "package.sh: missing build: $1 (make it with $2)" >&2
        missing=1
    fi
}
need "$linux/kabrino" "bash scripts/build.sh build --targets kabrino kabrino_music"
need "$linux/music/rubberduckie.mp3" "bash scripts/build.sh build --targets kabrino kabrino_music"
need "$linux/music/tubdrain.mp3" "bash scripts/build.sh build --targets kabrino kabrino_music"
need "$builds/build-win64/kabrino.exe" "bash scripts/build-windows.sh"
need "$builds/build-win32/kabrino.exe" "bash scripts/build-windows.sh"
[ "$missing" -eq 0 ] || exit 1

epoch="${SOURCE_DATE_EPOCH:-$(git -C "$root" log -1 --format=%ct 2>/dev/null || echo 0)}"
export SOURCE_DATE_EPOCH="$epoch" TZ=UTC LC_ALL=C
umask 022
mkdir -p "$out"
work="$(mktemp -d /tmp/kabrino_package.XXXXXX)"
trap 'rm -rf "$work"' EXIT

# The texts, with the version in them (and Windows' line ends for the zips); the licences
# are the Debian package's copyright file, which holds both in full.
sed "s/@VERSION@/$version/g" "$root/packaging/README.txt" >"$work/README.txt"
sed 's/$/\r/' "$work/README.txt" >"$work/README-crlf.txt"
sed 's/$/\r/' "$root/packaging/copyright" >"$work/LICENSE-crlf.txt"
sed "s/@VERSION@/$version/g" "$root/packaging/kabrino.6" >"$work/kabrino.6"

stage() {  # DIR: every file and folder in it dated the same
    find "$1" -exec touch -h -d "@$epoch" {} +
}

# Linux: the demo, its music, the texts, the manual page and a start script that runs it in
# its own folder.
name="kabrino-$version-linux-$(uname -m)"
dir="$work/$name"
mkdir -p "$dir"
strip --strip-unneeded --remove-section=.comment -o "$dir/kabrino" "$linux/kabrino"
install -m 644 "$linux/music/rubberduckie.mp3" "$linux/music/tubdrain.mp3" "$work/README.txt" \
    "$work/kabrino.6" "$dir/"
install -m 644 "$root/packaging/copyright" "$dir/LICENSE.txt"
install -m 755 "$root/packaging/kabrino.sh" "$dir/kabrino.sh"
chmod 755 "$dir" "$dir/kabrino"
stage "$dir"
tar -C "$work" --sort=name --mtime="@$epoch" --owner=0 --group=0 --numeric-owner --format=gnu \
    -cf - "$name" | gzip -9n >"$work/$name.tar.gz"
mv "$work/$name.tar.gz" "$out/"
echo "package.sh: $out/$name.tar.gz"

# Debian: CPack from the Linux build tree, configured again so the packaging is current.
cmake -S "$root" -B "$linux" >/dev/null
(cd "$linux" && cpack -G DEB -B "$work/cpack" >"$work/cpack.log" 2>&1) ||
    { cat "$work/cpack.log" >&2; echo "package.sh: cpack failed" >&2; exit 1; }
deb="$(ls "$work"/cpack/*.deb)"
mv "$deb" "$out/"
echo "package.sh: $out/$(basename "$deb")"

# Windows: the exe, the music beside it, the text.
for arch in win64 win32; do
    name="kabrino-$version-$arch"
    dir="$work/$name"
    mkdir -p "$dir"
    install -m 644 "$builds/build-$arch/kabrino.exe" "$linux/music/rubberduckie.mp3" \
        "$linux/music/tubdrain.mp3" "$dir/"
    install -m 644 "$work/README-crlf.txt" "$dir/README.txt"
    install -m 644 "$work/LICENSE-crlf.txt" "$dir/LICENSE.txt"
    stage "$dir"
    (cd "$work" && find "$name" | sort | zip -X -D -q -9 "$work/$name.zip" -@)
    mv "$work/$name.zip" "$out/"
    echo "package.sh: $out/$name.zip"
done
