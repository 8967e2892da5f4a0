#!/usr/bin/env bash
# The same show natively and as WebAssembly: the Linux kabrino-capture and the web build's one
# under node write state snapshots of one run, which must be equal byte for byte.
#   node_snapshots.sh LINUX_CAPTURE WEB_CAPTURE_JS NAME -- CAPTURE_ARGS...
set -uo pipefail
linux="$1"
web="$2"
name="$3"
shift 4
test_name="$name"
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/e2e_lib.sh"

[ -x "$linux" ] || fail "no $linux"
# A plain build has no web build: skipped, saying so.
[ -f "$web" ] || skip "no $web: build it with bash scripts/build-web.sh"
new_work_dir web_snapshots
work="$work_dir"

"$linux" "$@" --dump-state "$work/linux" >"$work/linux.log" 2>&1 ||
    fail "Linux capture failed: $(tail -3 "$work/linux.log")"
(cd "$work" && timeout 900 node "$web" "$@" --dump-state web </dev/null >"$work/web.log" 2>&1) ||
    fail "web capture failed: $(tail -c 300 "$work/web.log")"
bash "$(dirname "${BASH_SOURCE[0]}")/../support/same_snapshot_dirs.sh" "$work/linux" "$work/web" "$name" web
