#!/usr/bin/env bash
# A chunked render on a Slurm cluster: plans here, submits the chunks as one array job and
# the join as a job that waits for all of them (afterok), and prints both job ids.
#   slurm.sh [--wait] DIR N OUTPUT [capture options as plan.sh takes them]
# DIR and the tool must be at the same paths on the cluster's nodes (a shared folder).
# --wait: return once the join has ended, with its exit code. A failed chunk cancels the join
# (its dependency can never be met): rerun that chunk alone, then join.sh DIR OUTPUT.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
wait=()
[ "${1:-}" = --wait ] && { wait=(--wait); shift; }
[ $# -ge 3 ] || { echo "usage: slurm.sh [--wait] DIR N OUTPUT [capture options]" >&2; exit 2; }
dir="$1"; chunks="$2"; output="$3"; shift 3
bash "$here/plan.sh" "$dir" "$chunks" "$@"
dir="$(cd "$dir" && pwd)"
case "$output" in /*) ;; *) output="$PWD/$output" ;; esac
chunk_job="$(sbatch --parsable --chdir="$dir" --export=ALL,KABRINO_FARM_SCRIPTS="$here" \
  --array=0-$((chunks - 1)) "$here/slurm-chunk.sbatch" "$dir")"
chunk_job="${chunk_job%%;*}"
echo "slurm.sh: chunks are array job $chunk_job (logs in $dir)"
status=0
join_job="$(sbatch --parsable "${wait[@]}" --chdir="$dir" --job-name=kabrino-join \
  --output="$dir/join-%j.out" --dependency=afterok:"$chunk_job" --kill-on-invalid-dep=yes \
  --wrap="bash '$here/join.sh' '$dir' '$output'")" || status=$?
echo "slurm.sh: join is job ${join_job%%;*}"
if [ "$status" -ne 0 ]; then
  failed="$(cd "$dir" && for f in chunk-*.log; do n="${f#chunk-}"; n="${n%.log}";
            [ -f "chunk-$n.done" ] || echo "$((10#$n))"; done | tr '\n' ' ')"
  echo "slurm.sh: the join did not run or failed; chunk(s) not done: ${failed:-none};" \
       "rerun each with: sbatch --array=INDEX $here/slurm-chunk.sbatch $dir" >&2
  exit 1
fi
