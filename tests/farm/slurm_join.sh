#!/usr/bin/env bash
# Covers the Slurm path: on a private one-node cluster the test starts and stops itself, an
# array job renders the chunks and a dependent job joins them. One task fails the first time:
# the join is cancelled, the rerun command slurm.sh prints is run as printed (Slurm runs the
# batch script from a copy in its spool folder), then the printed join; the result equals a
# one-process run (decoded frames and sound). sbatch's own options pass through slurm.sh.
# Skips, saying why, where Slurm and munge cannot run.
#   slurm_join.sh CAPTURE
set -uo pipefail
capture="$1"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
farm="$here/../../scripts/farm"
source "$here/farm_lib.sh"
export SDL_AUDIODRIVER=dummy
unset KABRINO_FARM_SCRIPTS
cd "$work_dir" || exit 1
# munged serves its socket only below folders that everyone may pass through.
chmod 711 "$work_dir"

cleanup_steps+=("bash '$farm/local-cluster.sh' stop '$work_dir/cluster'")
started="$(bash "$farm/local-cluster.sh" start cluster 2>cluster.err)"
case $? in
0) eval "$started" ;;
3) echo "SKIP: no private Slurm cluster here: $(tail -n 1 cluster.err)"; exit 77 ;;
*) fail "the private Slurm cluster did not start: $(tail -n 5 cluster.err)" ;;
esac

opts=(--frames 40 --seed 5 --size 64x36 --archive)
"$capture" "${opts[@]}" --video one.mkv >one.log 2>&1 || fail "one-process run: $(tail -n 3 one.log)"

# sbatch's options reach sbatch: a partition the cluster lacks is refused by it.
bash "$farm/slurm.sh" --partition=nosuch nowhere 2 nowhere.mkv "${opts[@]}" >nosuch.log 2>&1 \
    && fail "a job on a partition the cluster lacks was submitted"
grep -qi "partition" nosuch.log || fail "sbatch did not see --partition: $(tail -n 3 nosuch.log)"

# A hung cluster costs at most five minutes here.
timeout 300 bash "$farm/slurm.sh" --wait chunks 4 joined.mkv "${opts[@]}" >slurm.log 2>&1 \
    || fail "the Slurm run failed: $(tail -n 5 slurm.log; tail -n 3 chunks/join-*.out 2>/dev/null)"
[ "$(ls chunks/chunk-*.done | wc -l)" -eq 4 ] || fail "not every array task left its chunk done"
same_video one.mkv joined.mkv "four Slurm array tasks against one process"

# Task 2 (frames 21-30) fails the first time: the stand-in tool refuses that chunk.
cat >flaky.sh <<FLAKY
#!/usr/bin/env bash
for a in "\$@"; do [ "\$a" = 21 ] && [ "\$prev" = --from ] && { echo "broken node" >&2; exit 1; }; prev="\$a"; done
exec "$capture" "\$@"
FLAKY
chmod +x flaky.sh
KABRINO_CAPTURE="$work_dir/flaky.sh" timeout 300 bash "$farm/slurm.sh" --wait --partition=main \
    --time=10 retry 4 rejoined.mkv "${opts[@]}" >slurm.log 2>&1 \
    && fail "a run with a failed task joined: $(tail -n 3 slurm.log; cat retry/chunk-0002.log)"
[ ! -e rejoined.mkv ] || fail "a video was joined without task 2"
grep -q "chunk(s) not done: 2;" slurm.log || fail "the failed task is not named: $(tail -n 3 slurm.log)"
rerun="$(sed -n 's/.*rerun each with: \(sbatch --array=INDEX [^;]*\);.*/\1/p' slurm.log)"
join="$(sed -n 's/.*; then: \(bash .*join.sh .*\)$/\1/p' slurm.log)"
[ -n "$rerun" ] && [ -n "$join" ] || fail "no rerun and join commands printed: $(tail -n 3 slurm.log)"
[[ "$rerun" == *"--partition=main --time=10 "* ]] || fail "the rerun drops sbatch's options: $rerun"

# The printed rerun, from another folder, with the real tool; Slurm names its job.
mkdir rerun && cd rerun || exit 1
job="$(KABRINO_CAPTURE="$capture" ${rerun/INDEX/2})" || fail "the printed rerun was refused: $rerun"
job="${job##* }"
for _ in $(seq 600); do
    squeue -h -j "$job" 2>/dev/null | grep -q . || break
    sleep 0.5
done
squeue -h -j "$job" 2>/dev/null | grep -q . && fail "the rerun task did not end within five minutes"
[ -f ../retry/chunk-0002.done ] || fail "the printed rerun did not render chunk 2: $(cat ./*.out ../retry/chunk-0002.log 2>/dev/null | tail -n 5)"
cd .. || exit 1
KABRINO_CAPTURE="$capture" $join >join.log 2>&1 || fail "the printed join failed: $(tail -n 3 join.log)"
same_video one.mkv rejoined.mkv "four Slurm array tasks, one rerun as printed, against one process"
echo "PASS: a 4-task Slurm array job, its failed task rerun as printed, joined equal one process"
