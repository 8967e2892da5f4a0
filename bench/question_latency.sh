#!/usr/bin/env bash
# Time from launching the demo to its start-up question's window being on the screen, under
# a private Xvfb: bench/question_latency.sh XHELPER STARTS KABRINO [KABRINO...]
# (XHELPER: the end-to-end tests' build/tests/e2e/e2e_xhelper, which sees the window mapped.)
# With several builds, the starts take turns, so a machine's busy spells hit each alike.
# Prints the median and quartiles per build. Run by hand, never as a test.
set -uo pipefail
xhelper="$(realpath "$1")"
starts="$2"
shift 2
builds=()
for build in "$@"; do builds+=("$(realpath "$build")"); done
work_dir="$(mktemp -d /tmp/kabrino_latency.XXXXXX)"
xvfb_pid=""
demo_pid=""
cleanup() {
    [ -n "$demo_pid" ] && kill -KILL "$demo_pid" 2>/dev/null && wait "$demo_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    rm -rf "$work_dir"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1920x1080x24 -noreset 3>"$work_dir/display" >/dev/null 2>&1 &
xvfb_pid=$!
for ((i = 0; i < 200; i++)); do grep -q "^[0-9]" "$work_dir/display" 2>/dev/null && break; sleep 0.05; done
export DISPLAY=":$(cat "$work_dir/display")" SDL_AUDIODRIVER=dummy
cd "$work_dir"

for ((run = 0; run < starts; run++)); do
    for ((b = 0; b < ${#builds[@]}; b++)); do
        rm -f "$work_dir/mapped"
        timeout 30 "$xhelper" mapped "Full Screen?" >"$work_dir/mapped" &
        watcher=$!
        for ((i = 0; i < 200; i++)); do grep -q ready "$work_dir/mapped" && break; sleep 0.05; done
        begin=$(date +%s%N)
        "${builds[b]}" >/dev/null 2>&1 &
        demo_pid=$!
        wait "$watcher"
        end="$(tail -1 "$work_dir/mapped")"
        [ "$end" != ready ] || { echo "${builds[b]}: start $run: no question" >&2; exit 1; }
        echo "$(((end - begin) / 1000000))" >>"$work_dir/times$b"
        window="$(xwininfo -root -tree 2>/dev/null | awk '/"Full Screen\?": / { print $1; exit }')"
        xdotool key --window "$window" Escape
        sleep 0.3
        kill "$demo_pid" 2>/dev/null
        wait "$demo_pid" 2>/dev/null
        demo_pid=""
    done
done
for ((b = 0; b < ${#builds[@]}; b++)); do
    sort -n "$work_dir/times$b" | awk -v name="${builds[b]}" '{ v[NR] = $1 }
        END { printf "%s: median %d ms, quartiles %d-%d ms, %d starts\n", name,
              v[int((NR + 1) / 2)], v[int((NR + 3) / 4)], v[int((3 * NR + 3) / 4)], NR }'
done
