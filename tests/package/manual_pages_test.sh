#!/usr/bin/env bash
# The manual pages as the build writes them (build/packaging/, the version filled in) against
# the programs: manual_pages_test.sh KABRINO CAPTURE PAGES_DIR
# Each renders without a troff warning, names the program's own version, and names every
# option its program's --help lists, so an option added to a program and not to its page
# shows up here.
set -uo pipefail
kabrino="$1"
capture="$2"
packaging="$3"
failed=0

command -v man >/dev/null || { echo "FAIL: man is not installed (Debian package man-db)"; exit 1; }
for pair in "$kabrino|kabrino.6" "$capture|kabrino-capture.1"; do
    program="${pair%%|*}"
    page="$packaging/${pair#*|}"
    warnings="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)"
    if [ -n "$warnings" ]; then
        echo "FAIL: $page: $warnings"
        failed=1
    fi
    # The page as a reader sees it, with troff's hyphens and escapes resolved.
    text="$(LC_ALL=C MANWIDTH=200 man -l "$page" 2>/dev/null | col -b)"
    # Both pages belong to the kabrino release of the program's own version.
    version="kabrino $(env -u DISPLAY -u WAYLAND_DISPLAY "$program" --version | awk '{ print $NF }')"
    if ! grep -qF "$version" <<<"$text"; then
        echo "FAIL: $(basename "$page") does not name '$version'"
        failed=1
    fi
    options="$(env -u DISPLAY -u WAYLAND_DISPLAY "$program" --help | grep -oE '(^|[ ,])--?[a-z][a-z-]*' | tr -d ' ,' | sort -u)"
    [ -n "$options" ] || { echo "FAIL: $program --help lists no options"; failed=1; }
    for option in $options; do
        if ! grep -qE -- "(^|[^a-z-])$option([^a-z-]|$)" <<<"$text"; then
            echo "FAIL: $(basename "$page") does not name $option"
            failed=1
        fi
    done
    echo "checked $(basename "$page"): $(echo $options)"
done
[ "$failed" -eq 0 ] && echo PASS
exit "$failed"
