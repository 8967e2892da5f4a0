#!/usr/bin/env bash
# Covers the Slurm path: on a private one-node cluster the test starts and stops itself, an
# array job renders the chunks and a dependent job joins them; the result equals a one-process
# run (decoded frames and sound). Skips, saying why, where Slurm and munge cannot run.
#   slurm_join.sh CAPTURE
set -uo pipefail
capture="$1"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
farm="$here/../../scripts/farm"
source "$here/farm_lib.sh"
export SDL_AUDIODRIVER=dummy
export KABRINO_CAPTURE="$capture"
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
# A hung cluster costs at most five minutes here.
timeout 300 bash "$farm/slurm.sh" --wait chunks 4 joined.mkv "${opts[@]}" >slurm.log 2>&1 \
    || fail "the Slurm run failed: $(tail -n 5 slurm.log; tail -n 3 chunks/join-*.out 2>/dev/null)"
[ "$(ls chunks/chunk-*.done | wc -l)" -eq 4 ] || fail "not every array task left its chunk done"
same_video one.mkv joined.mkv "four Slurm array tasks against one process"
echo "PASS: a 4-task Slurm array job and its dependent join equal one process"
