#!/usr/bin/env bash
# One chunk of a planned run as a task of a Slurm array job: the task id is the chunk.
#   sbatch --array=0-(N-1) slurm-chunk.sbatch DIR
# (slurm.sh submits it, with the join after it.) A failed task is rerun alone with
#   sbatch --array=INDEX slurm-chunk.sbatch DIR
# sbatch options on the command line (--partition, --time, --account, --cpus-per-task, ...)
# take the place of the defaults below.
#SBATCH --job-name=kabrino-chunk
#SBATCH --cpus-per-task=1
#SBATCH --output=%x-%A_%a.out
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: sbatch --array=INDEX slurm-chunk.sbatch DIR" >&2; exit 2; }
dir="$1"
# Slurm runs a copy of this file from its spool folder, so its own folder says nothing:
# the scripts are those slurm.sh names, else those the plan was made with.
here="${KABRINO_FARM_SCRIPTS:-}"
if [ -z "$here" ] || [ ! -f "$here/chunk.sh" ]; then
  [ -f "$dir/farm-scripts" ] || { echo "slurm-chunk.sbatch: $dir/farm-scripts is missing; is $dir a planned run (plan.sh)?" >&2; exit 2; }
  here="$(cat "$dir/farm-scripts")"
fi
exec bash "$here/chunk.sh" "$dir" "$SLURM_ARRAY_TASK_ID"
