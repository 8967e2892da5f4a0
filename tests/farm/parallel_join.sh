#!/usr/bin/env bash
# Covers the chunked render with GNU parallel: three chunks of a 60 fps archive run joined
# equal a one-process run (decoded frames and sound); a failed chunk is named, the join
# refuses until it is rerun alone, and the share copy's chunks join with the same sound.
#   parallel_join.sh CAPTURE
set -uo pipefail
capture="$1"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
farm="$here/../../scripts/farm"
source "$here/farm_lib.sh"
command -v parallel >/dev/null || { echo "SKIP: GNU parallel is not installed"; exit 77; }
export SDL_AUDIODRIVER=dummy
cd "$work_dir" || exit 1

opts=(--frames 90 --seed 3 --fps 60 --size 64x36)
"$capture" "${opts[@]}" --archive --video one.mkv >one.log 2>&1 || fail "one-process run: $(tail -n 3 one.log)"

# Chunk 1 fails the first time: the stand-in tool refuses the chunk that starts at frame 31.
cat >flaky.sh <<FLAKY
#!/usr/bin/env bash
for a in "\$@"; do [ "\$a" = 31 ] && [ "\$prev" = --from ] && { echo "broken node" >&2; exit 1; }; prev="\$a"; done
exec "$capture" "\$@"
FLAKY
chmod +x flaky.sh
KABRINO_CAPTURE="$work_dir/flaky.sh" PARALLEL_JOBS=2 bash "$farm/parallel.sh" chunks 3 joined.mkv \
    "${opts[@]}" --archive >run.log 2>&1 && fail "a run with a failed chunk succeeded"
grep -q "chunk(s) 1 failed" run.log || fail "the failed chunk is not named: $(tail -n 3 run.log)"
[ ! -e joined.mkv ] || fail "a video was joined without chunk 1"
bash "$farm/join.sh" chunks joined.mkv >join.log 2>&1 && fail "join ran with chunk 1 missing"
grep -q "chunk(s) 1 not done" join.log || fail "join does not name the missing chunk: $(cat join.log)"

KABRINO_CAPTURE="$capture" bash "$farm/chunk.sh" chunks 1 || fail "rerunning chunk 1 alone failed"
KABRINO_CAPTURE="$capture" bash "$farm/join.sh" chunks joined.mkv >join.log 2>&1 \
    || fail "join: $(tail -n 3 join.log)"
[ "$(cat chunks/chunks.txt)" = "$(printf '0 1 30\n1 31 60\n2 61 90')" ] \
    || fail "the chunks are not 1-30, 31-60, 61-90: $(cat chunks/chunks.txt)"
same_video one.mkv joined.mkv "three archive chunks against one process"

# The share copy (H.264): every segment starts on a key frame, and the join holds every frame
# with the one-process run's sound. Its pictures are coded afresh in each chunk, so they are
# compared by count, not bytes.
"$capture" "${opts[@]}" --video one.mp4 >one.log 2>&1 || fail "one-process run: $(tail -n 3 one.log)"
KABRINO_CAPTURE="$capture" bash "$farm/parallel.sh" share 3 joined.mp4 "${opts[@]}" >run.log 2>&1 \
    || fail "share run: $(tail -n 3 run.log)"
for s in share/segment-*.mp4; do
    first="$(ffprobe -v error -select_streams v -show_entries packet=flags -of csv=p=0 "file:$s" | head -n 1)"
    [[ "$first" == K* ]] || fail "$s does not start on a key frame"
done
[ "$(video_digests joined.mp4 | wc -l)" -eq 90 ] || fail "the joined share copy does not hold 90 frames"
[ "$(video_digests one.mp4 | cut -d, -f2-3)" = "$(video_digests joined.mp4 | cut -d, -f2-3)" ] \
    || fail "the joined share copy's frame clock differs from the one-process run's"
[ "$(sound_digest one.mp4)" = "$(sound_digest joined.mp4)" ] || fail "the share copy's sound differs"
echo "PASS: 3 chunks under GNU parallel, one failed and rerun alone, joined equal one process"
