#!/usr/bin/env bash
# The release packages as a user gets them: package_test.sh CASE DIST VERSION XHELPER AUDIO_CHECK MUSIC_DIR
# Each is unpacked into a fresh temporary place and run from elsewhere, its sound recorded and
# compared with the build's own music (tests/e2e/sound_e2e.sh):
#   linux_tar      the .tar.gz's start script, started from an empty folder
#   deb            the .deb installed by dpkg into a temporary root, /usr/games/kabrino started
#                  from an empty folder (it plays the music installed beside it), then removed
#   win64_zip      the 64-bit exe from its .zip under Wine (in the Wine sound session), started
#                  in its folder as Explorer starts it: the song beside it is played
#   deb_lintian    lintian on the .deb: no error and no warning
#   deb_metadata   the .deb's menu entry, AppStream metainfo, icons, manual page, changelog and
#                  texts, each through its own checker
#   reproducible   scripts/package.sh again into another folder: the same bytes
#   missing_builds scripts/package.sh without each build in turn: it names that build, exits 1
#                  and writes nothing
set -uo pipefail
case_name="$1"
dist="$2"
version="$3"
xhelper="$4"
audio_check="$5"
music="$6"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
repo="$(cd "$here/../.." && pwd)"
sound_e2e="$here/../e2e/sound_e2e.sh"
test_name="$case_name"
source "$here/../e2e/e2e_lib.sh"
new_work_dir pkgtest
work="$work_dir"

# Lists of what an archive holds must match, name for name.
expect_files() {  # WHAT EXPECTED-NAMES ACTUAL-NAMES
    [ "$2" = "$3" ] || fail "$1 holds
$3
expected
$2"
}

# The programs answer --help and --version at once, on stdout, without a display.
answers() {  # PROGRAM NAME
    local out
    out="$(env -u DISPLAY -u WAYLAND_DISPLAY timeout 10 "$1" --version 2>&1)" ||
        fail "$1 --version failed: $out"
    [ "$out" = "$2 $version" ] || fail "$1 --version says '$out', expected '$2 $version'"
    out="$(env -u DISPLAY -u WAYLAND_DISPLAY timeout 10 "$1" --help 2>&1)" || fail "$1 --help failed: $out"
    grep -q "^usage: $2" <<<"$out" || fail "$1 --help says: $out"
}

# A package test has nothing to look at without its package: skipped, saying so.
skip_without() {  # FILE
    [ -f "$1" ] || skip "no $1: make the packages with bash scripts/package.sh"
}

needs_tool() {  # COMMAND PACKAGE
    command -v "$1" >/dev/null || fail "$1 is not installed (Debian package $2; bash scripts/install-deps.sh installs it)"
}

# The width and height of a PNG, from its header.
png_size() {
    od -An -tu1 -j16 -N8 "$1" | awk '{ print $1*16777216 + $2*65536 + $3*256 + $4 "x" $5*16777216 + $6*65536 + $7*256 + $8 }'
}

mkdir -p "$work/elsewhere"
case "$case_name" in
linux_tar)
    tarball="$dist/kabrino-$version-linux-$(uname -m).tar.gz"
    skip_without "$tarball"
    top="kabrino-$version-linux-$(uname -m)"
    expect_files "$tarball" "$(printf '%s\n' "$top/" "$top/LICENSE.txt" "$top/README.txt" "$top/kabrino" \
        "$top/kabrino.6" "$top/kabrino.sh" "$top/rubberduckie.mp3" "$top/tubdrain.mp3")" "$(tar tzf "$tarball" | sort)"
    tar -C "$work" -xzf "$tarball" || fail "cannot unpack $tarball"
    answers "$work/$top/kabrino.sh" kabrino
    grep -q "SIL OPEN FONT LICENSE Version 1.1" "$work/$top/LICENSE.txt" || fail "LICENSE.txt lacks the font's licence"
    grep -q "^.TH KABRINO 6 .*kabrino $version" "$work/$top/kabrino.6" || fail "kabrino.6 does not name version $version"
    KABRINO_SOUND_RUN_DIR="$work/elsewhere" bash "$sound_e2e" "$work/$top/kabrino.sh" "$xhelper" \
        "$audio_check" "$music" disk_both || fail "the unpacked demo did not play its song"
    ;;
deb)
    deb="$dist/kabrino_${version}_amd64.deb"
    skip_without "$deb"
    icons=""
    for size in 128 256 48 64; do
        icons="$icons ./usr/share/icons/hicolor/${size}x$size/apps/kabrino.png"
    done
    # shellcheck disable=SC2086
    expect_files "$deb" "$(printf '%s\n' ./usr/games/kabrino ./usr/share/applications/kabrino.desktop \
        ./usr/share/doc/kabrino/README.txt ./usr/share/doc/kabrino/changelog.gz ./usr/share/doc/kabrino/copyright \
        ./usr/share/games/kabrino/rubberduckie.mp3 ./usr/share/games/kabrino/tubdrain.mp3 $icons \
        ./usr/share/icons/hicolor/scalable/apps/kabrino.svg ./usr/share/man/man6/kabrino.6.gz \
        ./usr/share/metainfo/io.github.kabrino.metainfo.xml)" \
        "$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sort)"
    [ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "version $(dpkg-deb -f "$deb" Version)"
    [[ "$(dpkg-deb -f "$deb" Depends)" == *libsdl2* ]] || fail "no dependency on SDL 2: $(dpkg-deb -f "$deb" Depends)"
    # Installed by dpkg into a root of its own (with its own package database, so its
    # dependencies, which live on this machine, are not there: forced), run, removed.
    mkdir -p "$work/root/var/lib/dpkg/info" "$work/root/var/lib/dpkg/updates"
    touch "$work/root/var/lib/dpkg/status"
    dpkg --root="$work/root" --force-depends -i "$deb" >"$work/dpkg.log" 2>&1 ||
        fail "dpkg -i failed: $(cat "$work/dpkg.log")"
    grep -qx "Exec=/usr/games/kabrino" "$work/root/usr/share/applications/kabrino.desktop" ||
        fail "the menu entry does not start /usr/games/kabrino"
    answers "$work/root/usr/games/kabrino" kabrino
    KABRINO_SOUND_RUN_DIR="$work/elsewhere" bash "$sound_e2e" "$work/root/usr/games/kabrino" "$xhelper" \
        "$audio_check" "$music" disk_both || fail "the installed demo did not play the installed song"
    dpkg --root="$work/root" -r kabrino >"$work/dpkg.log" 2>&1 || fail "dpkg -r failed: $(cat "$work/dpkg.log")"
    left="$(find "$work/root/usr" -type f 2>/dev/null)"
    [ -z "$left" ] || fail "left after removal: $left"
    ;;
win64_zip)
    zip="$dist/kabrino-$version-win64.zip"
    skip_without "$zip"
    top="kabrino-$version-win64"
    expect_files "$zip" "$(printf '%s\n' "$top/LICENSE.txt" "$top/README.txt" "$top/kabrino.exe" \
        "$top/rubberduckie.mp3" "$top/tubdrain.mp3")" "$(unzip -Z1 "$zip" | sort)"
    unzip -q "$zip" -d "$work" || fail "cannot unpack $zip"
    KABRINO_SOUND_RUN_DIR="$work/$top" bash "$sound_e2e" "$work/$top/kabrino.exe" "$xhelper" \
        "$audio_check" "$music" song || fail "the unpacked exe did not play the song beside it"
    ;;
deb_lintian)
    deb="$dist/kabrino_${version}_amd64.deb"
    skip_without "$deb"
    needs_tool lintian lintian
    lintian --fail-on none "$deb" >"$work/lintian" 2>"$work/lintian.err" ||
        fail "lintian could not check the package: $(cat "$work/lintian.err")"
    cat "$work/lintian"
    ! grep -E "^[EW]: " "$work/lintian" >/dev/null || fail "lintian reports errors or warnings (above)"
    ;;
deb_metadata)
    deb="$dist/kabrino_${version}_amd64.deb"
    skip_without "$deb"
    needs_tool desktop-file-validate desktop-file-utils
    needs_tool appstreamcli appstream
    dpkg-deb -x "$deb" "$work/deb" || fail "cannot unpack $deb"
    share="$work/deb/usr/share"
    desktop-file-validate "$share/applications/kabrino.desktop" || fail "desktop-file-validate (above)"
    appstreamcli validate --no-net "$share/metainfo/io.github.kabrino.metainfo.xml" ||
        fail "appstreamcli validate --no-net (above)"
    # The metainfo launches the menu entry, which shows the installed icon.
    grep -q '<launchable type="desktop-id">kabrino.desktop</launchable>' "$share/metainfo/"*.xml ||
        fail "the metainfo does not name kabrino.desktop"
    icon="$(sed -n 's/^Icon=//p' "$share/applications/kabrino.desktop")"
    [ -n "$icon" ] || fail "the menu entry names no icon"
    [ -f "$share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "no scalable icon $icon.svg"
    for size in 48 64 128 256; do
        png="$share/icons/hicolor/${size}x$size/apps/$icon.png"
        [ -f "$png" ] || fail "no $size pixel icon $icon.png"
        [ "$(png_size "$png")" = "${size}x$size" ] || fail "$png is $(png_size "$png"), not ${size}x$size"
    done
    # The changelog's newest entry is this version's, and the texts name no placeholder.
    top="$(zcat "$share/doc/kabrino/changelog.gz" | head -1)"
    [[ "$top" == "kabrino ($version) "* ]] || fail "the changelog starts with '$top', not version $version"
    zcat "$share/man/man6/kabrino.6.gz" >"$work/kabrino.6"
    grep -q "kabrino $version" "$work/kabrino.6" || fail "the manual page does not name version $version"
    warnings="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$work/kabrino.6" 2>&1 >/dev/null)"
    [ -z "$warnings" ] || fail "the manual page has troff warnings: $warnings"
    placeholders="$(grep -rl "@[A-Z_]*@" "$share/doc" "$work/kabrino.6" "$share/applications" "$share/metainfo")"
    [ -z "$placeholders" ] || fail "placeholders left in: $placeholders"
    grep -qx "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" \
        "$share/doc/kabrino/copyright" || fail "the copyright file is not machine-readable"
    for field in Maintainer Description; do
        # Read whole first: grep -q would close the pipe early, and pipefail count that as no field.
        [ -n "$(dpkg-deb -f "$deb" "$field")" ] || fail "no $field field"
    done
    maintainer="$(dpkg-deb -f "$deb" Maintainer)"
    [[ "$maintainer" != *localhost* ]] || fail "the maintainer's address is on localhost: $maintainer"
    [ "$(dpkg-deb -f "$deb" Description | wc -l)" -gt 2 ] || fail "no long description"
    echo "checked: menu entry, metainfo, icons, changelog, manual page, copyright, control fields"
    ;;
reproducible)
    skip_without "$dist/kabrino-$version-win64.zip"
    bash "$repo/scripts/package.sh" --out "$work/again" --builds "$(dirname "$dist")" >/dev/null ||
        fail "scripts/package.sh failed"
    for made in "$dist"/kabrino*"$version"*; do
        cmp "$made" "$work/again/$(basename "$made")" || fail "$(basename "$made") differs when made again"
        echo "same bytes: $(basename "$made")"
    done
    ;;
missing_builds)
    # A root with every build but one (links to the real ones), for each build in turn.
    builds_root="$(dirname "$dist")"
    for file in build/kabrino build/music/rubberduckie.mp3 build-win64/kabrino.exe build-win32/kabrino.exe; do
        [ -f "$builds_root/$file" ] || skip "no $builds_root/$file to leave out"
    done
    for absent in build/kabrino build/music/rubberduckie.mp3 build-win64/kabrino.exe build-win32/kabrino.exe; do
        fake="$work/fake-${absent//\//_}"
        for file in build/kabrino build/music/rubberduckie.mp3 build/music/tubdrain.mp3 \
            build-win64/kabrino.exe build-win32/kabrino.exe; do
            [ "$file" = "$absent" ] && continue
            mkdir -p "$fake/$(dirname "$file")"
            ln -s "$builds_root/$file" "$fake/$file"
        done
        bash "$repo/scripts/package.sh" --out "$work/out" --builds "$fake" >"$work/stdout" 2>"$work/stderr"
        code=$?
        [ "$code" -eq 1 ] || fail "without $absent: exit code $code, expected 1"
        grep -q "missing build: $fake/$absent" "$work/stderr" || fail "without $absent it says: $(cat "$work/stderr")"
        [ -z "$(ls -A "$work/out" 2>/dev/null)" ] || fail "without $absent it wrote $(ls "$work/out")"
        echo "names the missing $absent"
    done
    ;;
*)
    fail "unknown case"
    ;;
esac
echo "PASS ($case_name)"
