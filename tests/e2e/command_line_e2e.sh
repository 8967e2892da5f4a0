#!/usr/bin/env bash
# The programs' command lines from outside: command_line_e2e.sh KABRINO CAPTURE VERSION
# Run without a display, so a program that opened its platform instead of answering would
# fail with "no display": --help and --version answer on stdout with exit 0 and nothing on
# stderr; an unknown option, --fullscreen with --window and a bad size are one line on stderr
# with exit 2 and nothing on stdout.
set -uo pipefail
kabrino="$1"
capture="$2"
version="$3"
test_name=command_line
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"
new_work_dir cmdline
work="$work_dir"
failed=0

# PROGRAM ARGS(split at spaces) EXPECTED-CODE STREAM(stdout|stderr) TEXT-IT-HOLDS
cases=(
    "$kabrino|--version|0|stdout|kabrino $version"
    "$kabrino|--help|0|stdout|usage: kabrino"
    "$kabrino|-h|0|stdout|--version"
    "$kabrino|--bogus|2|stderr|unknown option '--bogus'"
    "$kabrino|song.mp3|2|stderr|unexpected argument 'song.mp3'"
    "$kabrino|--fullscreen --window|2|stderr|--fullscreen and --window cannot be used together"
    "$kabrino|--window 1280x|2|stderr|--window takes WIDTHxHEIGHT in pixels"
    "$kabrino|--window=0x720|2|stderr|not '0x720'"
    "$capture|--version|0|stdout|kabrino-capture $version"
    "$capture|--help|0|stdout|--version"
    "$capture|--bogus|2|stderr|unknown option '--bogus'"
)
for row in "${cases[@]}"; do
    IFS='|' read -r program arg code stream text <<<"$row"
    name="$(basename "$program") $arg"
    read -r -a args <<<"$arg"
    (cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 10 "$program" "${args[@]}" \
        >"$work/stdout" 2>"$work/stderr")
    got=$?
    other=stdout
    [ "$stream" = stdout ] && other=stderr
    if [ "$got" -ne "$code" ]; then
        echo "FAIL: $name: exit code $got, expected $code; stderr: $(cat "$work/stderr")"
        failed=1
    elif ! grep -qF -- "$text" "$work/$stream"; then
        echo "FAIL: $name: $stream lacks '$text': $(cat "$work/$stream")"
        failed=1
    elif [ -s "$work/$other" ]; then
        echo "FAIL: $name: $other should be empty: $(cat "$work/$other")"
        failed=1
    elif [ "$stream" = stderr ] && [ "$(wc -l <"$work/stderr")" -ne 1 ]; then
        echo "FAIL: $name: more than one line on stderr: $(cat "$work/stderr")"
        failed=1
    else
        echo "ok: $name"
    fi
done
[ "$failed" -eq 0 ] && echo PASS
exit "$failed"
