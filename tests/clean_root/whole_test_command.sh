#!/usr/bin/env bash
# The README's test command in a clean Debian 12 root (apt alone, as a fresh machine has it),
# as root: every tool it calls must come from its own install step. Not part of the test
# command (it is that command, and takes an hour or more): run it by hand after changing what
# the tests call.
#   whole_test_command.sh SOURCE_TREE LOG
set -uo pipefail
tree="$1"
log="$2"
test_name=clean_root_whole_test_command
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../e2e/e2e_lib.sh"
source "$here/../support/clean_root.sh"

clean_root_make whole_test_command
dest=/root/kabrino
clean_root_copy_tree "$tree" "$dest" || fail "could not copy the tree"
clean_root_enter
# Chromium's shared memory.
clean_root_bind /dev/shm /dev/shm
packages_before="$(root_package_count)"
mb_before="$(root_installed_mb)"
started=$SECONDS
in_root env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    TERM=dumb CI=true ${NODE_EXTRA_CA_CERTS:+NODE_EXTRA_CA_CERTS="$NODE_EXTRA_CA_CERTS"} bash "$dest/scripts/test.sh" </dev/null >"$log" 2>&1
code=$?
echo "the test command: exit $code after $((SECONDS - started)) s;" \
     "installed $(($(root_package_count) - packages_before)) packages," \
     "$(($(root_installed_mb) - mb_before)) MB (the root had $packages_before, $mb_before MB)"
exit "$code"
