#!/usr/bin/env bash
# Covers what a long render meets when the world misbehaves under it: the disk filling while
# the capture tool writes a video or a segment, while a chunk renders and while the join
# writes (a small tmpfs the test mounts in a mount namespace of its own, and unmounts); a
# segment cut short; a chunk killed half-way. Each stops with a message naming the file and
# exit code 1, leaves nothing that looks finished, and the join takes no part-made segment;
# a killed chunk rerun alone gives the same bytes. Skips where no tmpfs can be mounted.
#   disk_faults.sh CAPTURE
set -uo pipefail
capture="$1"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
farm="$here/../../scripts/farm"
# The mount lives and dies with a namespace of this test's own: nothing stays mounted, even
# when the test is killed.
if [ -z "${KABRINO_DISK_FAULTS_NS:-}" ]; then
    command -v unshare >/dev/null || { echo "SKIP: no unshare to mount a small disk"; exit 77; }
    KABRINO_DISK_FAULTS_NS=1 unshare --mount --propagation private true 2>/dev/null \
        || { echo "SKIP: no mount namespace here (not root?)"; exit 77; }
    KABRINO_DISK_FAULTS_NS=1 exec unshare --mount --propagation private bash "$0" "$@"
fi
source "$here/farm_lib.sh"
export SDL_AUDIODRIVER=dummy
cd "$work_dir" || exit 1

mkdir disk
mount -t tmpfs -o size=1m tmpfs disk 2>mount.err || { echo "SKIP: no tmpfs: $(cat mount.err)"; exit 77; }
cleanup_steps+=("umount '$work_dir/disk'")
nothing_left() {  # WHAT: the small disk holds no file but those listed after it
    local what="$1" extra
    shift
    extra="$(cd disk && ls -A | grep -vxF -f <(printf '%s\n' "$@" ''))"
    [ -z "$extra" ] || fail "$what: left on the full disk: $extra"
}
expect_failure() {  # WHAT LOG NAME: exit 1 (in $code), a message naming NAME and the full disk
    [ "$code" -eq 1 ] || fail "$1: exit code $code, expected 1: $(tail -n 3 "$2")"
    grep -q "$3.*disk is full" "$2" || fail "$1: no message naming $3 and the full disk: $(tail -n 3 "$2")"
}

# 40 frames at 640x360: some 4 MB as an archive, more than the small disk holds.
opts=(--frames 40 --seed 5 --size 640x360 --archive)

# The capture tool writing a video, and a segment.
"$capture" "${opts[@]}" --video disk/one.mkv >video.log 2>&1; code=$?
expect_failure "a video on a full disk" video.log "disk/one.mkv"
nothing_left "a video"
"$capture" "${opts[@]}" --from 11 --video disk/part.mkv >segment.log 2>&1; code=$?
expect_failure "a segment on a full disk" segment.log "disk/part.mkv"
nothing_left "a segment"

# A chunk whose folder is on the full disk.
KABRINO_CAPTURE="$capture" bash "$farm/plan.sh" disk/run 1 "${opts[@]}" >plan.log 2>&1 \
    || fail "plan on the small disk: $(tail -n 3 plan.log)"
planned=(run run/capture run/chunks.txt run/cues.txt run/farm-scripts run/options)
bash "$farm/chunk.sh" disk/run 0 2>chunk.log; code=$?
expect_failure "a chunk on a full disk" chunk.log "disk/run/segment-0000.mkv"
nothing_left "a chunk" "${planned[@]}" run/chunk-0000.log

# A whole run on a disk with room, its chunks one by one.
KABRINO_CAPTURE="$capture" bash "$farm/plan.sh" run 4 "${opts[@]}" >plan.log 2>&1 || fail "plan: $(tail -n 3 plan.log)"
for i in 0 1 2 3; do bash "$farm/chunk.sh" run "$i" || fail "chunk $i"; done
cp run/segment-0001.mkv whole-0001.mkv

# The join writing onto the full disk.
bash "$farm/join.sh" run "$work_dir/disk/joined.mkv" >join.log 2>&1; code=$?
expect_failure "the join onto a full disk" join.log "disk/joined.mkv"
nothing_left "the join" "${planned[@]}" run/chunk-0000.log

# A segment cut short (a copy that stopped half-way): the join counts its frames and names it.
head -c "$(($(stat -c %s run/segment-0001.mkv) / 2))" whole-0001.mkv >run/segment-0001.mkv
bash "$farm/join.sh" run joined.mkv >join.log 2>&1 && fail "the join took a segment cut short"
grep -q "run/segment-0001.mkv holds [0-9]* frames, not the 10 of chunk 1" join.log \
    || fail "the join does not name the segment cut short: $(cat join.log)"
grep -q "rerun chunk(s) 1 " join.log || fail "the join does not say which chunk to rerun: $(cat join.log)"
[ ! -e joined.mkv ] || fail "a video was joined from a segment cut short"

# A chunk killed half-way (its machine lost): no segment of its own and no .done; the join
# refuses it; rerun alone it gives the same bytes as before. It is held where a kill costs
# the most, its segment encoded but not yet renamed: an ffmpeg that, its work done, waits.
mkdir held
real_ffmpeg="$(command -v ffmpeg)" || fail "no ffmpeg"
printf '#!/bin/sh\n"%s" "$@"\ntouch "%s"\nexec sleep 600\n' "$real_ffmpeg" "$work_dir/encoded" >held/ffmpeg
chmod +x held/ffmpeg
PATH="$work_dir/held:$PATH" setsid bash "$farm/chunk.sh" run 1 >killed.log 2>&1 &
chunk_pid=$!
held() { [ -e encoded ] && compgen -G "run/segment-0001.mkv.tmp-*" >/dev/null; }
for _ in $(seq 1200); do held && break; sleep 0.1; done
held || fail "chunk 1 never encoded its segment: $(cat killed.log)"
kill -KILL -- "-$chunk_pid"
wait "$chunk_pid" 2>/dev/null
[ ! -e run/segment-0001.mkv ] || fail "a killed chunk left a segment under the finished name"
[ ! -e run/chunk-0001.done ] || fail "a killed chunk is marked done"
bash "$farm/join.sh" run joined.mkv >join.log 2>&1 && fail "the join ran with a killed chunk"
grep -q "chunk(s) 1 not done" join.log || fail "the join does not name the killed chunk: $(cat join.log)"
bash "$farm/chunk.sh" run 1 || fail "rerunning the killed chunk alone failed"
cmp -s run/segment-0001.mkv whole-0001.mkv || fail "the rerun chunk's segment differs from its first run"
compgen -G "run/segment-0001.mkv.tmp-*" >/dev/null && fail "the rerun left the killed chunk's part-made file"
bash "$farm/join.sh" run joined.mkv >join.log 2>&1 || fail "the join after the rerun: $(tail -n 3 join.log)"
"$capture" "${opts[@]}" --video one.mkv >one.log 2>&1 || fail "one-process run: $(tail -n 3 one.log)"
same_video one.mkv joined.mkv "a killed chunk rerun alone, joined, against one process"
echo "PASS: a full disk under the capture tool, a chunk and the join; a segment cut short; a killed chunk rerun"
