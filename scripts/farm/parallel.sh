#!/usr/bin/env bash
# A chunked render with GNU parallel: plan, the chunks on this machine's cores (or on other
# machines: PARALLEL_SSHLOGIN, e.g. "8/render1,8/render2,:", which must reach DIR at the same
# path and have the tool), then the join.
#   parallel.sh DIR N OUTPUT [capture options as plan.sh takes them]
# PARALLEL_JOBS: chunks at once on each machine (default: its cores). A failed chunk is named,
# with the command that reruns it alone; then join.sh DIR OUTPUT finishes the run.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
[ $# -ge 3 ] || { echo "usage: parallel.sh DIR N OUTPUT [capture options]" >&2; exit 2; }
dir="$1"; chunks="$2"; output="$3"; shift 3
command -v parallel >/dev/null || { echo "parallel.sh: GNU parallel is missing (Debian package \"parallel\")" >&2; exit 1; }
bash "$here/plan.sh" "$dir" "$chunks" "$@"
dir="$(cd "$dir" && pwd)"
status=0
parallel --will-cite --halt never --jobs "${PARALLEL_JOBS:-100%}" --sshlogin "${PARALLEL_SSHLOGIN:-:}" \
  --joblog "$dir/joblog" bash "$here/chunk.sh" "$dir" {} ::: $(seq 0 $((chunks - 1))) || status=$?
if [ "$status" -ne 0 ]; then
  failed="$(awk 'NR > 1 && $7 != 0 { print $NF }' "$dir/joblog" | tr '\n' ' ')"
  echo "parallel.sh: chunk(s) ${failed% } failed; rerun each with: bash $here/chunk.sh $dir INDEX;" \
       "then: bash $here/join.sh $dir $output" >&2
  exit 1
fi
bash "$here/join.sh" "$dir" "$output"
