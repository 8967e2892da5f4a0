#!/usr/bin/env bash
# The README's first command on a stranger's machine: a clean Debian 12 root (apt, sudo and a
# user, nothing else) with a copy of the tree. Before anything is installed, a user sudo
# refuses and a machine without network get a clear word, exit 1 and nothing installed. Then
# the command started with sudo installs the demo's packages alone, builds as the user and
# shows the question; answered No, the show's frames change, Esc ends it with exit 0. Again
# as the user without sudo; without a display after the build; on a disk too small to build.
#   first_command.sh SOURCE_TREE XHELPER
set -uo pipefail
tree="$1"
xhelper="$2"
test_name=clean_root_first_command
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../e2e/e2e_lib.sh"
source "$here/../e2e/demo_window.sh"
source "$here/../support/clean_root.sh"
wine=""
xvfb_pid=""
demo_pid=""
new_work_dir clean_root

cleanup() {
    end_pid "$demo_pid"
    end_pid "$xvfb_pid"
    [ -z "${small_disk:-}" ] || umount "$small_disk" 2>/dev/null
}
at_exit cleanup
fail_details() {
    [ -f "$work_dir/out" ] && { echo "--- the command's output:"; tail -40 "$work_dir/out"; }
    return 0
}

clean_root_make first_command sudo
in_root useradd --create-home --shell /bin/bash stranger
in_root useradd --create-home --shell /bin/bash nosudo
echo 'stranger ALL=(ALL) NOPASSWD: ALL' >"$clean_root/etc/sudoers.d/stranger"
# The tree as the user has it, none of the builds.
dest=/home/stranger/kabrino
clean_root_copy_tree "$tree" "$dest" || fail "could not copy the tree"
in_root chown -R stranger: "$dest"
chmod 755 "$clean_root/home/stranger"
clean_root_enter
start_display
packages_before="$(root_package_count)"
mb_before="$(root_installed_mb)"
echo "the clean root: $packages_before packages, $mb_before MB"

# as_user USER COMMAND...: a login of USER in the root, with the test's display; no input.
as_user() {
    local user="$1"
    shift
    in_root runuser -u "$user" -- env -i HOME="/home/$user" USER="$user" LOGNAME="$user" \
        PATH=/usr/local/bin:/usr/bin:/bin TERM=dumb DISPLAY="$DISPLAY" "$@" </dev/null
}
# expect_refusal WHAT WORDS COMMAND...: exit 1, WORDS in what it said, nothing installed.
expect_refusal() {
    local what="$1" words="$2" code before
    shift 2
    before="$(root_package_count)"
    "$@" >"$work_dir/out" 2>&1
    code=$?
    [ "$code" -eq 1 ] || fail "$what: exit code $code, expected 1"
    grep -q "$words" "$work_dir/out" || fail "$what: no word of '$words'"
    [ "$(root_package_count)" -eq "$before" ] || fail "$what: packages were installed"
    echo "$what: exit 1, '$(grep -m1 "$words" "$work_dir/out" | cut -c1-110)...'"
}

expect_refusal "a user sudo refuses" "sudo refused" \
    as_user nosudo bash "$dest/scripts/run.sh"
expect_refusal "no network" "nothing was installed" \
    unshare --net chroot "$clean_root" runuser -u stranger -- env -i HOME=/home/stranger \
        PATH=/usr/bin:/bin DISPLAY="$DISPLAY" sudo bash "$dest/scripts/run.sh"

# expect_show: the demo started by the command, as the user, answered No, its frames moving,
# ended with Esc; exit 0.
expect_show() {  # WHAT
    local who
    built_at() { grep -q "kabrino: building" "$work_dir/out"; }
    wait_for 900 built_at || fail "$1: no build within 15 minutes"
    echo "$1: building after $((SECONDS - started)) s"
    wait_for 900 found_window "Full Screen?" || fail "$1: no question within 15 minutes"
    echo "$1: the question after $((SECONDS - started)) s"
    who="$(for pid in $(clean_root_pids); do
               [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = kabrino ] && ps -o uid= -p "$pid"
           done | sort -u | xargs)"
    [ "$who" = "$(in_root id -u stranger)" ] || fail "$1: the demo runs as uid '$who', not as the user"
    answer_question Escape
    expect_scene_moving
    end_with_escape 60
    echo "$1: frames moved, Esc ended it, exit 0"
}

# With sudo: the install is root's, the build and the show the user's.
started=$SECONDS
as_user stranger sudo bash "$dest/scripts/run.sh" >"$work_dir/out" 2>&1 &
demo_pid=$!
expect_show "with sudo"
installed=$(($(root_package_count) - packages_before))
installed_mb=$(($(root_installed_mb) - mb_before))
echo "with sudo: installed $installed packages, $installed_mb MB"
for file in "$dest/build/kabrino" "$dest/build/music/rubberduckie.mp3" "$dest/build/music/tubdrain.mp3"; do
    [ "$(stat -c %u "$clean_root$file" 2>/dev/null)" = "$(in_root id -u stranger)" ] ||
        fail "$file is not the user's"
done
# Only the demo's set: nothing of the tests' world came along.
for package in xvfb wine64 chromium firefox-esr slurm-wlm munge emscripten npm libgtest-dev; do
    in_root dpkg-query -W -f '${Status}' "$package" 2>/dev/null | grep -q "install ok installed" &&
        fail "the demo's command installed $package"
done
in_root dpkg --print-foreign-architectures | grep -q . && fail "a foreign architecture was added"

# The user alone: nothing to install, nothing to build; the question at once.
started=$SECONDS
as_user stranger bash "$dest/scripts/run.sh" >"$work_dir/out" 2>&1 &
demo_pid=$!
expect_show "as the user"

# The rest of the demo alone with CMake: the capture tool, without a test or benchmark package.
in_root runuser -u stranger -- env -i HOME=/home/stranger PATH=/usr/bin:/bin \
    cmake --build "$dest/build" --target kabrino-capture >"$work_dir/out" 2>&1 ||
    fail "the capture tool did not build with the demo's packages alone"
echo "the capture tool built with the demo's packages alone"

expect_refusal "no display after the build" "no display" \
    in_root runuser -u stranger -- env -i HOME=/home/stranger PATH=/usr/bin:/bin \
        bash "$dest/scripts/run.sh"

# A disk too small for the build: a copy of the tree on a 64 MB disk of its own.
small_disk="$clean_root/home/stranger/small"
mkdir -p "$small_disk"
mount -t tmpfs -o size=64m tmpfs "$small_disk" || fail "could not mount a small disk"
cp -a "$clean_root$dest" "$small_disk/kabrino"
rm -rf "$small_disk/kabrino/build"
in_root chown -R stranger: /home/stranger/small
expect_refusal "a disk too small" "MB free" \
    as_user stranger bash /home/stranger/small/kabrino/scripts/run.sh
echo "PASS ($test_name)"
