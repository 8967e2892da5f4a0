#!/usr/bin/env bash
# The release packages as a user gets them:
#   package_test.sh CASE DIST RELEASE_ENV XHELPER AUDIO_CHECK MUSIC_DIR
# RELEASE_ENV is the build's build/packaging/release.env (the release's name, version, id).
# Each is unpacked into a fresh temporary place and run from elsewhere, its sound recorded and
# compared with the build's own music (tests/e2e/sound_e2e.sh):
#   linux_tar      the .tar.gz's start script, started from an empty folder; the libraries in
#                  its lib/, each with its licence, found through the program's RPATH alone
#   linux_tar_clean_root
#                  the .tar.gz unpacked into a clean Debian 12 root (base system, Mesa's GL
#                  driver, X client libraries: no SDL 2, libmpg123 or GLU), ./kabrino started
#                  in its folder on the test's Xvfb: answered, frames drawn, ended by Esc with
#                  exit code 0, the song found and played
#   deb            the .deb installed by dpkg into a temporary root, /usr/games/kabrino started
#                  from an empty folder (it plays the music installed beside it), then removed
#   win64_zip      the 64-bit exe from its .zip under Wine (in the Wine sound session), started
#                  in its folder as Explorer starts it: the song beside it is played
#   win_readme     each zip's README.txt against the exe's own strings: the question's words,
#                  the keys that end the show, and no Escape for the Windows box
#   sums           SHA256SUMS beside the packages holds every file there, and they match
#   deb_lintian    lintian on the .deb: no error and no warning
#   deb_metadata   the .deb's menu entry, AppStream metainfo, icons, manual page, changelog and
#                  texts, each through its own checker
#   reproducible   scripts/package.sh again into another folder: the same bytes
#   missing_builds scripts/package.sh without each build in turn: it names that build, exits 1
#                  and writes nothing
set -uo pipefail
case_name="$1"
dist="$2"
release_env="$3"
xhelper="$4"
audio_check="$5"
music="$6"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
repo="$(cd "$here/../.." && pwd)"
sound_e2e="$here/../e2e/sound_e2e.sh"
test_name="$case_name"
source "$here/../e2e/e2e_lib.sh"
[ -f "$release_env" ] || fail "no $release_env: configure the build"
source "$release_env"
version="$KABRINO_VERSION"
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
        "$top/kabrino.6" "$top/kabrino.sh" "$top/lib/" "$top/rubberduckie.mp3" "$top/tubdrain.mp3")" \
        "$(tar tzf "$tarball" | grep -v "^$top/lib/." | sort)"
    tar -C "$work" -xzf "$tarball" || fail "cannot unpack $tarball"
    lib="$work/$top/lib"
    # SDL 2, libmpg123 and GLU among the libraries, each named with its licence and source.
    for soname in libSDL2-2.0.so.0 libmpg123.so.0 libGLU.so.1; do
        [ -f "$lib/$soname" ] || fail "lib/ lacks $soname"
    done
    for file in "$lib"/*.so*; do
        soname="$(basename "$file")"
        row="$(grep "^$soname " "$lib/LIBRARIES.txt")" || fail "lib/LIBRARIES.txt does not name $soname"
        package="$(awk '{ print $2 }' <<<"$row")"
        [ -s "$lib/licences/$package.copyright" ] || fail "no licence for $soname (lib/licences/$package.copyright)"
    done
    grep -q "^libmpg123.so.0 .*LGPL-2.1" "$lib/LIBRARIES.txt" || fail "LIBRARIES.txt does not give libmpg123's licence"
    grep -q "snapshot.debian.org" "$lib/LIBRARIES.txt" || fail "LIBRARIES.txt does not say where the sources are"
    [ -s "$lib/licences/common-licenses/LGPL-2.1" ] || fail "no LGPL 2.1 text beside libmpg123"
    grep -q "zlib" "$lib/licences/libsdl2-2.0-0.copyright" || fail "SDL 2's copyright file names no zlib licence"
    grep -qi "SGI FREE SOFTWARE LICENSE B" "$lib/licences/libglu1-mesa.copyright" || fail "GLU's copyright file lacks SGI Free B"
    # Found through the program's own RPATH, whatever the caller's library path: every library
    # the loader takes from outside lib/ is one a desktop has (and no SDL, libmpg123 or GLU).
    loaded="$(env -u LD_LIBRARY_PATH ldd "$work/$top/kabrino")"
    ! grep -q "not found" <<<"$loaded" || fail "unresolved: $loaded"
    for soname in "$lib"/*.so*; do
        soname="$(basename "$soname")"
        grep -q "$soname => $lib/$soname" <<<"$loaded" || fail "$soname is not taken from lib/: $(grep "$soname" <<<"$loaded")"
    done
    ! grep -qE "lib(SDL2|mpg123|GLU|OpenGL)[^ ]* => /(usr/)?lib" <<<"$loaded" || fail "taken from the system: $loaded"
    # The glibc the README states is the newest these files ask for.
    newest="$(objdump -T "$work/$top/kabrino" "$lib"/*.so* | grep -oE "\bGLIBC_[0-9.]+\b" | sort -uV | tail -1)"
    grep -q "glibc ${newest#GLIBC_} or later" "$work/$top/README.txt" || fail "README.txt does not state glibc ${newest#GLIBC_}"
    answers "$work/$top/kabrino.sh" kabrino
    grep -q "SIL OPEN FONT LICENSE Version 1.1" "$work/$top/LICENSE.txt" || fail "LICENSE.txt lacks the font's licence"
    grep -q "^.TH KABRINO 6 .*kabrino $version" "$work/$top/kabrino.6" || fail "kabrino.6 does not name version $version"
    KABRINO_SOUND_RUN_DIR="$work/elsewhere" bash "$sound_e2e" "$work/$top/kabrino.sh" "$xhelper" \
        "$audio_check" "$music" disk_both || fail "the unpacked demo did not play its song"
    ;;
linux_tar_clean_root)
    tarball="$dist/$KABRINO_NAME-$version-linux-$(uname -m).tar.gz"
    skip_without "$tarball"
    [ "$(id -u)" -eq 0 ] || skip "a Debian root of its own needs root (chroot, bind mounts)"
    [ -f "$repo/tests/support/clean_root.sh" ] || skip "no tests/support/clean_root.sh (the clean root's helper)"
    command -v mmdebstrap >/dev/null || skip "no mmdebstrap (Debian package mmdebstrap)"
    source "$repo/tests/e2e/demo_window.sh"
    source "$repo/tests/support/clean_root.sh"
    wine=""
    xvfb_pid=""
    demo_pid=""
    # Debian 12's base system, Mesa's GL driver and the X client libraries a desktop has.
    clean_root_make package-tarball libgl1-mesa-dri libgl1 libglx-mesa0 libx11-6 libxext6 \
        libxcursor1 libxi6 libxfixes3 libxrandr2 libxrender1
    root_dir="$clean_root"
    clean_root_enter
    end_demo() { end_pid "$demo_pid"; end_pid "$xvfb_pid"; }
    at_exit end_demo
    for lib in libSDL2-2.0.so.0 libmpg123.so.0 libGLU.so.1; do
        [ -z "$(find "$root_dir/usr/lib" -name "$lib" 2>/dev/null)" ] || fail "the clean root has $lib"
    done
    top="$KABRINO_NAME-$version-linux-$(uname -m)"
    tar -C "$root_dir/opt" -xzf "$tarball" || fail "cannot unpack $tarball in the root"
    missing="$(chroot "$root_dir" ldd "/opt/$top/kabrino" | grep "not found")"
    [ -z "$missing" ] || fail "in the clean root: $missing"
    start_display
    # The program started in its folder, as a user starts it after unpacking; SDL's disk driver
    # records what it plays.
    rm -f "$root_dir/tmp/recording.raw"
    fail_details() { echo "--- demo stderr:"; cat "$work/stderr"; }
    chroot "$root_dir" /usr/bin/env -i PATH=/usr/bin:/bin HOME=/root DISPLAY="$DISPLAY" SDL_AUDIODRIVER=disk \
        SDL_DISKAUDIOFILE=/tmp/recording.raw /bin/sh -c "cd /opt/$top && exec ./kabrino" \
        >"$work/stdout" 2>"$work/stderr" &
    demo_pid=$!
    work_dir="$work"
    answer_question Escape
    expect_scene_moving
    sleep 6
    end_with_escape 10
    ! grep -q "^kabrino: " "$work/stderr" || fail "notices: $(grep "^kabrino: " "$work/stderr")"
    "$audio_check" song "$music/rubberduckie.mp3" "$root_dir/tmp/recording.raw" --within 0.093 --seconds 5 ||
        fail "the song was not played from the folder's rubberduckie.mp3"
    echo "in a clean Debian 12 root: answered, frames drawn, ended by Esc with exit code 0, the song played"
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
        "./usr/share/metainfo/$KABRINO_APPSTREAM_ID.metainfo.xml")" \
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
    metainfo="$share/metainfo/$KABRINO_APPSTREAM_ID.metainfo.xml"
    appstreamcli validate --no-net "$metainfo" ||
        fail "appstreamcli validate --no-net (above)"
    # The identity as the build states it, in the metainfo, the control fields and the copyright.
    grep -q "<id>$KABRINO_APPSTREAM_ID</id>" "$metainfo" || fail "the metainfo's id is not $KABRINO_APPSTREAM_ID"
    grep -q "<url type=\"homepage\">$KABRINO_HOMEPAGE</url>" "$metainfo" || fail "the metainfo lacks the home page"
    newest_release="$(grep -o '<release version="[^"]*"' "$metainfo" | head -1)"
    [ "$newest_release" = "<release version=\"$version\"" ] || fail "the metainfo's newest release is $newest_release"
    [ "$(dpkg-deb -f "$deb" Maintainer)" = "$KABRINO_MAINTAINER" ] || fail "Maintainer: $(dpkg-deb -f "$deb" Maintainer)"
    [ "$(dpkg-deb -f "$deb" Homepage)" = "$KABRINO_HOMEPAGE" ] || fail "Homepage: $(dpkg-deb -f "$deb" Homepage)"
    grep -qx "Upstream-Contact: $KABRINO_MAINTAINER" "$share/doc/kabrino/copyright" || fail "the copyright's contact"
    zcat "$share/doc/kabrino/changelog.gz" | grep -q "^ -- $KABRINO_MAINTAINER  " || fail "the changelog's maintainer"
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
win_readme)
    for arch in win64 win32; do
        zip="$dist/$KABRINO_NAME-$version-$arch.zip"
        skip_without "$zip"
        top="$KABRINO_NAME-$version-$arch"
        unzip -q -o "$zip" -d "$work/$arch" || fail "cannot unpack $zip"
        readme="$(tr -d '\r' <"$work/$arch/$top/README.txt")"
        strings="$(strings -n 6 "$work/$arch/$top/kabrino.exe")"
        # The question's caption and text as the README quotes them are the exe's own words.
        quoted="$(grep -o 'asks "[^"]*" ("[^"]*")' <<<"$readme")" || fail "README.txt quotes no question"
        caption="$(sed 's/^asks "\([^"]*\)".*/\1/' <<<"$quoted")"
        text="$(sed 's/.*("\([^"]*\)")$/\1/' <<<"$quoted")"
        grep -qxF "$caption" <<<"$strings" || fail "$arch: the exe has no caption \"$caption\""
        grep -qxF "$text" <<<"$strings" || fail "$arch: the exe has no question \"$text\""
        # The keys that end the show: the README's line is the exe's own usage line.
        ending="$(sed -n '/^Controls/,/^$/p' <<<"$readme" | grep "end it\.$")" || fail "README.txt names no keys that end it"
        grep -qxF "$ending" <<<"$strings" || fail "$arch: the exe does not say \"$ending\""
        # The Windows box is Yes/No: the mouse or Return, and Escape does not answer it.
        windows="$(grep -A1 "^On Windows:" <<<"$readme" | tr -s '\n ' '  ')"
        [[ "$windows" == *"click Yes or No"* && "$windows" == *"Return for Yes"* ]] ||
            fail "README.txt does not say how the Windows box is answered: $windows"
        [[ "$windows" == *"Escape does nothing"* ]] || fail "README.txt lets Escape answer the Windows box: $windows"
        ! grep -q "No (Escape)" <<<"$readme" || fail "README.txt still says Escape answers No everywhere"
        echo "$arch: \"$caption\" \"$text\", \"$ending\" are the exe's own"
    done
    ;;
sums)
    [ -f "$dist/SHA256SUMS" ] || skip "no $dist/SHA256SUMS: make the packages with bash scripts/package.sh"
    listed="$(awk '{ print $2 }' "$dist/SHA256SUMS" | sort)"
    present="$(cd "$dist" && ls | grep -vx SHA256SUMS | sort)"
    expect_files "$dist/SHA256SUMS" "$present" "$listed"
    (cd "$dist" && sha256sum --strict -c SHA256SUMS) || fail "a file does not match SHA256SUMS"
    # A changed byte is caught.
    cp -r "$dist" "$work/changed"
    printf 'x' >>"$work/changed/DOWNLOADS.txt"
    ! (cd "$work/changed" && sha256sum -c SHA256SUMS >/dev/null 2>&1) || fail "sha256sum -c passed a changed file"
    for file in $present; do
        [ "$file" = DOWNLOADS.txt ] || grep -q "^$file " "$dist/DOWNLOADS.txt" || fail "DOWNLOADS.txt does not say what $file is"
    done
    ;;
reproducible)
    skip_without "$dist/kabrino-$version-win64.zip"
    bash "$repo/scripts/package.sh" --out "$work/again" --builds "$(dirname "$dist")" >/dev/null ||
        fail "scripts/package.sh failed"
    for made in "$dist"/kabrino*"$version"* "$dist/SHA256SUMS" "$dist/DOWNLOADS.txt"; do
        cmp "$made" "$work/again/$(basename "$made")" || fail "$(basename "$made") differs when made again"
        echo "same bytes: $(basename "$made")"
    done
    ;;
missing_builds)
    # A root with every build but one (links to the real ones), for each build in turn.
    builds_root="$(dirname "$dist")"
    for file in build/packaging/release.env build/kabrino build/music/rubberduckie.mp3 build-win64/kabrino.exe build-win32/kabrino.exe; do
        [ -f "$builds_root/$file" ] || skip "no $builds_root/$file to leave out"
    done
    for absent in build/packaging/release.env build/kabrino build/music/rubberduckie.mp3 build-win64/kabrino.exe build-win32/kabrino.exe; do
        fake="$work/fake-${absent//\//_}"
        for file in build/packaging/release.env build/kabrino build/music/rubberduckie.mp3 build/music/tubdrain.mp3 \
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
