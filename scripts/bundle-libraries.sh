#!/usr/bin/env bash
# Puts beside the tarball's program the libraries it needs that a desktop's default install
# may lack (scripts/package.sh calls it on the unpacked folder):
#   bundle-libraries.sh DIR EPOCH GLIBC_FLOOR GLIBCXX_FLOOR
# DIR/kabrino is the stripped program. Expected of the system, and never shipped: glibc (it
# must match the system's loader), the compiler's runtime, GLVND's libGL (it leads to the
# system's own GL driver), the X client libraries and the base system's libraries. Everything
# else the program loads goes into DIR/lib as Debian 12 installed it, with its package's
# copyright file, and is found through the program's RPATH ($ORIGIN/lib, inherited by the
# libraries). DIR/lib/LIBRARIES.txt names each, its licence, its changes and its source.
# Fails when the files need a newer glibc or libstdc++ than the stated floor, when a library
# is neither shipped nor expected, or when a shipped library's licence has not been reviewed.
set -euo pipefail
dir="$1"
epoch="$2"
glibc_floor="$3"
glibcxx_floor="$4"
lib="$dir/lib"
fail() { echo "bundle-libraries.sh: $*" >&2; exit 1; }

system_libs='^(ld-linux-x86-64\.so\.2|libc\.so\.6|libm\.so\.6|libdl\.so\.2|libpthread\.so\.0|librt\.so\.1|libresolv\.so\.2'
system_libs+='|libstdc\+\+\.so\.6|libgcc_s\.so\.1|libGL\.so\.1|libGLX\.so\.0|libGLdispatch\.so\.0'
system_libs+='|libX11\.so\.6|libX11-xcb\.so\.1|libxcb\.so\.1|libXau\.so\.6|libXdmcp\.so\.6|libXext\.so\.6|libXfixes\.so\.3'
system_libs+='|libXi\.so\.6|libXrandr\.so\.2|libXrender\.so\.1|libXcursor\.so\.1|libbsd\.so\.0|libmd\.so\.0|libdrm\.so\.2'
system_libs+='|libexpat\.so\.1|libffi\.so\.8|libz\.so\.1|libsystemd\.so\.0|libcap\.so\.2|libgcrypt\.so\.20|libgpg-error\.so\.0'
system_libs+='|liblzma\.so\.5|libzstd\.so\.1|liblz4\.so\.1)$'

# The licence of each source package that may be shipped, read from its copyright file once;
# a library from a package not listed here stops the packaging until someone has read it.
declare -A licence=(
    [libsdl2]="zlib" [mpg123]="LGPL-2.1+" [libglu]="SGI Free Software License B 2.0"
    [alsa-lib]="LGPL-2.1+" [pulseaudio]="LGPL-2.1+" [dbus]="AFL-2.1 or GPL-2+"
    [libsamplerate]="BSD-2-Clause" [libxss]="MIT" [mesa]="MIT" [wayland]="MIT" [libxkbcommon]="MIT"
    [libdecor-0]="MIT" [libsndfile]="LGPL-2.1+" [libasyncns]="LGPL-2.1+" [flac]="BSD-3-Clause"
    [libvorbis]="BSD-3-Clause" [opus]="BSD-3-Clause" [libogg]="BSD-3-Clause" [lame]="LGPL-2+"
)

# GLVND's libOpenGL is not on every system; libGL.so.1, which every GL driver provides, holds
# the same GL entry points, so the program and GLU are pointed at it.
to_libgl() {  # FILE
    # Read whole first: grep -q closing the pipe early would fail it under pipefail.
    local headers
    headers="$(objdump -p "$1")"
    if grep -q "NEEDED *libOpenGL\.so\.0$" <<<"$headers"; then
        patchelf --replace-needed libOpenGL.so.0 libGL.so.1 "$1"
        changes+=("$(basename "$1"): its libOpenGL.so.0 dependency replaced by libGL.so.1 (patchelf), so the system's GL library serves it")
    fi
}
changes=()
to_libgl "$dir/kabrino"

# Every library the program loads, by name and by the file the loader finds for it here.
rows=()
while read -r soname path; do
    [[ "$soname" =~ $system_libs ]] && continue
    [ "$soname" = libOpenGL.so.0 ] && continue
    [ -f "$path" ] || fail "$soname is not found on this system"
    real="$(readlink -f "$path")"
    package="$(dpkg -S "$real" 2>/dev/null || dpkg -S "${real#/usr}" 2>/dev/null)" ||
        fail "no Debian package owns $real"
    package="${package%%: *}"
    read -r source_name source_version <<<"$(dpkg-query -W -f '${source:Package} ${source:Version}' "$package")"
    [ -n "${licence[$source_name]:-}" ] ||
        fail "$soname comes from $source_name, whose licence has not been reviewed (the table in this script)"
    install -m 644 "$real" "$lib/$soname"
    to_libgl "$lib/$soname"
    # Its own search path (libpulse's points at its private folder) would hide the RPATH.
    if [ -n "$(patchelf --print-rpath "$lib/$soname")" ]; then
        patchelf --set-rpath '$ORIGIN' "$lib/$soname"
        changes+=("$soname: its library search path set to its own folder (\$ORIGIN, patchelf), so it finds the libraries beside it")
    fi
    doc="${package%%:*}"
    install -m 644 "/usr/share/doc/$doc/copyright" "$lib/licences/$doc.copyright"
    for text in $(grep -oE '/usr/share/common-licenses/[A-Za-z0-9.+-]*[A-Za-z0-9+]' "/usr/share/doc/$doc/copyright" | sort -u); do
        [ -f "$text" ] && install -m 644 "$text" "$lib/licences/common-licenses/"
    done
    rows+=("$(printf '%-26s %-22s %-24s %s' "$soname" "${package%%:*}" "$source_name $source_version" "${licence[$source_name]}")")
done < <(ldd "$dir/kabrino" | awk '$2 == "=>" { print $1, $3 }')
patchelf --force-rpath --set-rpath '$ORIGIN/lib' "$dir/kabrino"

# Each file's dependencies: shipped, or expected of the system.
for file in "$dir/kabrino" "$lib"/*.so*; do
    for needed in $(objdump -p "$file" | awk '$1 == "NEEDED" { print $2 }'); do
        [[ "$needed" =~ $system_libs ]] || [ -f "$lib/$needed" ] ||
            fail "$(basename "$file") needs $needed, which is neither shipped nor expected of the system"
    done
done
# The newest glibc and libstdc++ symbol versions used: the floor the README states.
newest() {  # PREFIX
    objdump -T "$dir/kabrino" "$lib"/*.so* | grep -oE "\\b$1_[0-9.]+\\b" | sed "s/^$1_//" | sort -uV | tail -1
}
[ "$(newest GLIBC)" = "$glibc_floor" ] ||
    fail "the files need glibc $(newest GLIBC), the README states $glibc_floor (cmake/Release.cmake)"
[ "$(newest GLIBCXX)" = "$glibcxx_floor" ] ||
    fail "the files need libstdc++ $(newest GLIBCXX), the README states $glibcxx_floor (cmake/Release.cmake)"

date="$(date -u -d "@$epoch" +%Y-%m-%d)"
{
    cat <<TEXT
Libraries beside the program
============================
The program needs these libraries, which a default install of a Linux desktop may lack. Each is
Debian 12's own file from the package named, as that package installs it; the program finds
them here through its RPATH (\$ORIGIN/lib). Its other needs are the system's own: glibc
$glibc_floor or later, libstdc++ with GLIBCXX_$glibcxx_floor (GCC 12) or later, libGL.so.1
(the system's GL driver), the X client libraries, and the base system's libraries.

file                       Debian package         source (version)         licence
TEXT
    printf '%s\n' "${rows[@]}" | sort
    cat <<TEXT

Licences: each package's copyright file is in licences/PACKAGE.copyright; the licence texts
they name as /usr/share/common-licenses/NAME are in licences/common-licenses/NAME.

Source: the source of every library above, in the version shipped, is Debian's source
package of that name and version, at https://snapshot.debian.org/package/SOURCE/VERSION/
(and, on Debian 12, apt-get source SOURCE=VERSION). The libraries under the GNU Lesser
General Public License (libmpg123, ALSA's libasound, PulseAudio's client libraries,
libsndfile, libasyncns, LAME's libmp3lame) may be replaced by your own build of the same
library: put it here under the same file name.

Changed on $date for this folder, nothing else in them:
TEXT
    if [ ${#changes[@]} -eq 0 ]; then echo "  nothing"; else printf '  %s\n' "${changes[@]}"; fi
} >"$lib/LIBRARIES.txt"
echo "bundle-libraries.sh: $(ls "$lib" | grep -c '\.so') libraries in lib/, glibc $glibc_floor, GLIBCXX_$glibcxx_floor"
