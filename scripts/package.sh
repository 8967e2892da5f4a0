#!/usr/bin/env bash
# Makes the release packages from the builds already made (scripts/build.sh build, or
# scripts/run.sh; scripts/build-windows.sh):
#   scripts/package.sh [--out DIR] [--builds ROOT]
# into DIR (default dist/): kabrino-VERSION-linux-x86_64.tar.gz, kabrino_VERSION_amd64.deb,
# kabrino-VERSION-win64.zip and kabrino-VERSION-win32.zip, from ROOT/build, ROOT/build-win64
# and ROOT/build-win32 (default: the repository), with SHA256SUMS and DOWNLOADS.txt (what each
# file is) beside them. The release's identity comes from the Linux build
# (build/packaging/release.env, from cmake/Release.cmake). The same commit, built on the same
# system, gives the same bytes: every file dated the last commit's time, archived in name
# order, compressed without a date.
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

linux="$builds/build"
missing=0
need() {  # FILE WHAT-MAKES-IT
    if [ ! -f "$1" ]; then
        echo "package.sh: missing build: $1 (make it with $2)" >&2
        missing=1
    fi
}
need "$linux/packaging/release.env" "bash scripts/build.sh build --targets kabrino kabrino_music"
need "$linux/kabrino" "bash scripts/build.sh build --targets kabrino kabrino_music"
need "$linux/music/rubberduckie.mp3" "bash scripts/build.sh build --targets kabrino kabrino_music"
need "$linux/music/tubdrain.mp3" "bash scripts/build.sh build --targets kabrino kabrino_music"
need "$builds/build-win64/kabrino.exe" "bash scripts/build-windows.sh"
need "$builds/build-win32/kabrino.exe" "bash scripts/build-windows.sh"
[ "$missing" -eq 0 ] || exit 1
for tool in patchelf sha256sum dpkg-query; do
    command -v "$tool" >/dev/null || { echo "package.sh: $tool is not installed (bash scripts/install-deps.sh --set tests)" >&2; exit 1; }
done
# The build configured again, so its texts and packaging carry the current identity.
cmake -S "$root" -B "$linux" >/dev/null
# shellcheck source=/dev/null
source "$linux/packaging/release.env"
version="$KABRINO_VERSION"

# The files' dates: the last commit's, or in a tree without its history (an unpacked source
# archive) the newest source file's, never 1970.
source_date() {
    git -C "$root" log -1 --format=%ct 2>/dev/null && return 0
    find "$root/CMakeLists.txt" "$root/src" "$root/assets" "$root/packaging" "$root/cmake" "$root/scripts" \
        -type f -printf '%T@\n' 2>/dev/null | sort -n | tail -1 | cut -d. -f1
}
epoch="${SOURCE_DATE_EPOCH:-$(source_date)}"
[ -n "$epoch" ] && [ "$epoch" -gt 0 ] 2>/dev/null || { echo "package.sh: no date for the files: set SOURCE_DATE_EPOCH" >&2; exit 1; }
export SOURCE_DATE_EPOCH="$epoch" TZ=UTC LC_ALL=C
umask 022
mkdir -p "$out"
work="$(mktemp -d /tmp/kabrino_package.XXXXXX)"
trap 'rm -rf "$work"' EXIT

# The texts with the identity filled in by the build (and Windows' line ends for the zips);
# the licences are the Debian package's copyright file, which holds both in full.
texts="$linux/packaging"
sed 's/$/\r/' "$texts/README.txt" >"$work/README-crlf.txt"
sed 's/$/\r/' "$texts/copyright" >"$work/LICENSE-crlf.txt"

stage() {  # DIR: every file and folder in it dated the same
    find "$1" -exec touch -h -d "@$epoch" {} +
}

# Linux: the demo, its music, the texts, the manual page, a start script that runs it in its
# own folder, and in lib/ the libraries it needs beyond a desktop's default install, found
# through the program's RPATH ($ORIGIN/lib) and named in lib/LIBRARIES.txt.
name="$KABRINO_NAME-$version-linux-$(uname -m)"
dir="$work/$name"
mkdir -p "$dir/lib/licences/common-licenses"
strip --strip-unneeded --remove-section=.comment -o "$dir/kabrino" "$linux/kabrino"
install -m 644 "$linux/music/rubberduckie.mp3" "$linux/music/tubdrain.mp3" "$texts/README.txt" \
    "$texts/kabrino.6" "$dir/"
install -m 644 "$texts/copyright" "$dir/LICENSE.txt"
install -m 755 "$root/packaging/kabrino.sh" "$dir/kabrino.sh"
bash "$root/scripts/bundle-libraries.sh" "$dir" "$epoch" "$KABRINO_GLIBC_FLOOR" "$KABRINO_GLIBCXX_FLOOR"
chmod 755 "$dir" "$dir/kabrino" "$dir/lib" "$dir/lib/licences" "$dir/lib/licences/common-licenses"
stage "$dir"
tar -C "$work" --sort=name --mtime="@$epoch" --owner=0 --group=0 --numeric-owner --format=gnu \
    -cf - "$name" | gzip -9n >"$work/$name.tar.gz"
mv "$work/$name.tar.gz" "$out/"
echo "package.sh: $out/$name.tar.gz"

# Debian: CPack from the Linux build tree.
(cd "$linux" && cpack -G DEB -B "$work/cpack" >"$work/cpack.log" 2>&1) ||
    { cat "$work/cpack.log" >&2; echo "package.sh: cpack failed" >&2; exit 1; }
deb="$(ls "$work"/cpack/*.deb)"
mv "$deb" "$out/"
echo "package.sh: $out/$(basename "$deb")"

# Windows: the exe, the music beside it, the text.
for arch in win64 win32; do
    name="$KABRINO_NAME-$version-$arch"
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

# Beside the packages: what each is, and their checksums (sha256sum -c SHA256SUMS).
tarball="$KABRINO_NAME-$version-linux-$(uname -m).tar.gz"
deb="$(basename "$deb")"
size() { numfmt --to=si --format=%.1f --suffix=B "$(stat -c %s "$out/$1")"; }
cat >"$out/DOWNLOADS.txt" <<TEXT
$KABRINO_NAME $version: a self-running real-time OpenGL demo ($KABRINO_HOMEPAGE)

$tarball ($(size "$tarball"))
    Linux x86-64 with X11, glibc $KABRINO_GLIBC_FLOOR or later and GCC 12's libstdc++ (Debian 12,
    Ubuntu 22.04 and later): unpack, start ./kabrino in its folder. SDL 2, libmpg123, GLU and
    the other libraries a default install may lack are in lib/ (lib/LIBRARIES.txt).
$deb ($(size "$deb"))
    Debian 12: apt install ./$deb, then "$KABRINO_NAME" in the games menu.
$KABRINO_NAME-$version-win64.zip ($(size "$KABRINO_NAME-$version-win64.zip"))
    Windows, 64-bit: unpack, start kabrino.exe (the two MP3s stay beside it).
$KABRINO_NAME-$version-win32.zip ($(size "$KABRINO_NAME-$version-win32.zip"))
    Windows, 32-bit: the same for 32-bit Windows.
SHA256SUMS
    The SHA-256 of each file here: sha256sum -c SHA256SUMS
TEXT
touch -d "@$epoch" "$out/DOWNLOADS.txt"
(cd "$out" && sha256sum "$tarball" "$deb" "$KABRINO_NAME-$version-win64.zip" \
    "$KABRINO_NAME-$version-win32.zip" DOWNLOADS.txt >SHA256SUMS)
echo "package.sh: $out/DOWNLOADS.txt"
echo "package.sh: $out/SHA256SUMS"
