#!/usr/bin/env bash
# One chunk of a planned run as a task of a Slurm array job: the task id is the chunk.
#   sbatch --array=0-(N-1) slurm-chunk.sbatch DIR
# (slurm.sh submits it, with the join after it.) A failed task is rerun alone with
#   sbatch --array=INDEX slurm-chunk.sbatch DIR
#SBATCH --job-name=kabrino-chunk
#SBATCH --cpus-per-task=1
#SBATCH --output=%x-%A_%a.out
set -euo pipefail
here="${KABRINO_FARM_SCRIPTS:-$(dirname "$0")}"
exec bash "$here/chunk.sh" "$1" "$SLURM_ARRAY_TASK_ID"
