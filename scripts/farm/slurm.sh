#!/usr/bin/env bash
# A chunked render on a Slurm cluster: plans here, submits the chunks as one array job and
# the join as a job that waits for all of them (afterok), and prints both job ids.
#   slurm.sh [--wait] [--SBATCH-OPTION=VALUE ...] DIR N OUTPUT [capture options as plan.sh takes them]
# DIR and the tool must be at the same paths on the cluster's nodes (a shared folder).
# --wait: return once the join has ended, with its exit code. A failed chunk cancels the join
# (its dependency can never be met): rerun that chunk alone, then join.sh DIR OUTPUT.
# Every other option before DIR goes to sbatch for both jobs as it is, in its --name=value
# form: --partition=render --time=2:00:00 --account=vfx --cpus-per-task=2 ...
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
wait=()
extra=()
while [ $# -gt 0 ]; do
  case "$1" in
  --wait) wait=(--wait); shift ;;
  --*=*) extra+=("$1"); shift ;;
  -*) echo "slurm.sh: give sbatch's options as --name=value ('$1')" >&2; exit 2 ;;
  *) break ;;
  esac
done
[ $# -ge 3 ] || { echo "usage: slurm.sh [--wait] [--SBATCH-OPTION=VALUE ...] DIR N OUTPUT [capture options]" >&2; exit 2; }
dir="$1"; chunks="$2"; output="$3"; shift 3
bash "$here/plan.sh" "$dir" "$chunks" "$@"
dir="$(cd "$dir" && pwd)"
case "$output" in /*) ;; *) output="$PWD/$output" ;; esac
chunk_job="$(sbatch --parsable "${extra[@]}" --chdir="$dir" --export=ALL,KABRINO_FARM_SCRIPTS="$here" \
  --array=0-$((chunks - 1)) "$here/slurm-chunk.sbatch" "$dir")"
chunk_job="${chunk_job%%;*}"
echo "slurm.sh: chunks are array job $chunk_job (logs in $dir)"
status=0
join_job="$(sbatch --parsable "${wait[@]}" "${extra[@]}" --chdir="$dir" --job-name=kabrino-join \
  --output="$dir/join-%j.out" --dependency=afterok:"$chunk_job" --kill-on-invalid-dep=yes \
  --wrap="bash '$here/join.sh' '$dir' '$output'")" || status=$?
join_job="${join_job%%;*}"
echo "slurm.sh: join is job $join_job"
# sbatch --wait ends with 0 for a join cancelled because a chunk failed: the join's own end
# says whether it ran.
if [ "$status" -eq 0 ] && [ ${#wait[@]} -gt 0 ]; then
  state="$(scontrol show job "$join_job" 2>/dev/null | grep -o 'JobState=[A-Z_]*' || true)"
  [ "$state" = JobState=COMPLETED ] || status=1
fi
if [ "$status" -ne 0 ]; then
  failed="$(while read -r n _; do [ -f "$dir/chunk-$(printf '%04d' "$n").done" ] || echo "$n"; done \
            <"$dir/chunks.txt" | tr '\n' ' ')"
  failed="${failed% }"
  echo "slurm.sh: the join did not run or failed; chunk(s) not done: ${failed:-none};" \
       "rerun each with: sbatch --array=INDEX ${extra[*]:+${extra[*]} }$here/slurm-chunk.sbatch $dir;" \
       "then: bash $here/join.sh $dir $output" >&2
  exit 1
fi
