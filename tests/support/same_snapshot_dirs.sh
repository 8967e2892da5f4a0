#!/usr/bin/env bash
# Two captures' state snapshots, byte for byte: same_snapshot_dirs.sh REFERENCE_DIR OTHER_DIR
# NAME OTHER_LABEL. Says which file differs or is missing, and which frames were compared.
set -uo pipefail
reference="$1"
other="$2"
name="$3"
label="$4"
test_name="$name"
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/e2e_lib.sh"

compared=""
for expected in "$reference"/state-*.bin; do
    [ -f "$expected" ] || fail "the reference capture wrote no snapshots"
    file="$(basename "$expected")"
    [ -f "$other/$file" ] || fail "the $label capture wrote no $file"
    # cmp names the first differing byte; the layout is in tools/capture/state_snapshot.h.
    cmp "$expected" "$other/$file" >&2 || fail "$file differs between the builds"
    frame="${file//[^0-9]/}"
    compared="$compared $((10#$frame))"
done
extra="$(cd "$other" && ls | grep -v -x -F -f <(cd "$reference" && ls))"
[ -z "$extra" ] || fail "the $label capture wrote more: $extra"
echo "PASS ($name): identical snapshots at frames$compared"
