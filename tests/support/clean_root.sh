# A clean Debian 12 root for the tests that prove what a stranger's machine needs (sourced
# after e2e_lib.sh; needs root, mmdebstrap and this machine's apt sources):
#   clean_root_make NAME [PACKAGE...]   a fresh root in $clean_root: Debian 12's apt variant
#                                       (about 90 packages: no compiler, no X, no sudo) plus
#                                       the packages given, unpacked from a tarball kept in
#                                       $KABRINO_ROOT_CACHE (made by mmdebstrap the first
#                                       time); removed at exit
#   clean_root_enter                    binds /proc, /dev, /sys and the X socket folder into
#                                       it, and apt's download folder to one kept between
#                                       runs; at exit ends every process inside and unbinds
#   in_root COMMAND...                  runs COMMAND inside (chroot)
#   root_package_count, root_installed_mb   what dpkg has installed in it
[ -z "${clean_root_loaded:-}" ] || return 0
clean_root_loaded=1
KABRINO_ROOT_CACHE="${KABRINO_ROOT_CACHE:-/var/cache/kabrino/roots}"
clean_root=""
clean_root_mounts=()

clean_root_make() {  # NAME [PACKAGE...]
    local name="$1" key tarball sources=()
    shift
    [ "$(id -u)" -eq 0 ] || skip "a clean root needs root (chroot and mounts)"
    command -v mmdebstrap >/dev/null || skip "no mmdebstrap (Debian package mmdebstrap)"
    # This machine's mirrors, so the root sees the same archive as the system it runs on.
    [ -f /etc/apt/sources.list.d/debian.sources ] && sources=(/etc/apt/sources.list.d/debian.sources)
    key="$(printf '%s\n' bookworm apt "$@" "${sources[@]}" | sha256sum | cut -c1-12)"
    tarball="$KABRINO_ROOT_CACHE/$name-$key.tar"
    mkdir -p "$KABRINO_ROOT_CACHE"
    if [ ! -s "$tarball" ]; then
        local include=()
        [ $# -eq 0 ] || include=(--include="$(IFS=,; echo "$*")")
        mmdebstrap --quiet --variant=apt --format=tar "${include[@]}" bookworm "$tarball.part" \
            "${sources[@]}" >"$KABRINO_ROOT_CACHE/$name.log" 2>&1 ||
            fail "mmdebstrap could not make the $name root: $(tail -5 "$KABRINO_ROOT_CACHE/$name.log")"
        mv "$tarball.part" "$tarball"
    fi
    clean_root="$(mktemp -d "/tmp/kabrino_root_$name.XXXXXX")"
    at_exit clean_root_remove
    tar -C "$clean_root" -xf "$tarball" || fail "could not unpack $tarball"
    # Name resolution for apt, as on a machine that was just installed.
    cp /etc/resolv.conf "$clean_root/etc/resolv.conf"
    # This network's own certificate authorities (a proxy's, say), as the machine trusts them,
    # also for the ca-certificates package when something installs it.
    if [ -n "$(ls /usr/local/share/ca-certificates 2>/dev/null)" ]; then
        mkdir -p "$clean_root/usr/local/share/ca-certificates" "$clean_root/etc/ssl/certs"
        cp -r /usr/local/share/ca-certificates/. "$clean_root/usr/local/share/ca-certificates/"
        cp /etc/ssl/certs/ca-certificates.crt "$clean_root/etc/ssl/certs/ca-certificates.crt"
    fi
    # The names an installed machine resolves without a network: localhost and its own.
    grep -qw localhost "$clean_root/etc/hosts" 2>/dev/null ||
        printf '127.0.0.1 localhost\n::1 localhost ip6-localhost ip6-loopback\n' >>"$clean_root/etc/hosts"
    echo "127.0.1.1 $(hostname)" >>"$clean_root/etc/hosts"
}

# The tree as a clone has it, into the root: its tracked files and the new ones, none of the
# builds. A tree without its history (an unpacked source archive) is copied whole but for the
# folders the builds and tests make.
clean_root_copy_tree() {  # TREE DEST-INSIDE
    mkdir -p "$clean_root$2"
    if [ -e "$1/.git" ]; then
        git -C "$1" ls-files -z --cached --others --exclude-standard |
            (cd "$1" && tar --null -T - -cf -) | tar -C "$clean_root$2" -xf -
    else
        tar -C "$1" --anchored --exclude='./build*' --exclude=./dist --exclude=./out \
            --exclude=./Testing --exclude=./tests/web/node_modules -cf - . | tar -C "$clean_root$2" -xf -
    fi
}

clean_root_bind() {  # SOURCE TARGET-INSIDE
    mkdir -p "$clean_root$2"
    mount --bind "$1" "$clean_root$2" || fail "could not bind $1 into the root"
    clean_root_mounts=("$clean_root$2" "${clean_root_mounts[@]}")
}

clean_root_enter() {
    at_exit clean_root_leave
    # The root a mount of its own, as a machine's / is: unshare --mount refuses a root that
    # is not one.
    mount --bind "$clean_root" "$clean_root" || fail "could not make the root a mount point"
    clean_root_mounts=("$clean_root")
    mkdir -p "$clean_root/proc"
    mount -t proc proc "$clean_root/proc" || fail "could not mount /proc in the root"
    clean_root_mounts=("$clean_root/proc" "${clean_root_mounts[@]}")
    clean_root_bind /dev /dev
    clean_root_bind /dev/pts /dev/pts
    clean_root_bind /sys /sys
    # The control groups under /sys, which a machine's Slurm daemon needs (a bind of /sys alone
    # leaves them out): with every hierarchy below them, and as a slave, so no unmount in the
    # root reaches the machine's own.
    if grep -q " /sys/fs/cgroup " /proc/mounts; then
        mount --rbind /sys/fs/cgroup "$clean_root/sys/fs/cgroup" &&
            mount --make-rslave "$clean_root/sys/fs/cgroup" || fail "could not bind /sys/fs/cgroup into the root"
        clean_root_mounts=("$clean_root/sys/fs/cgroup" "${clean_root_mounts[@]}")
    fi
    mkdir -p /tmp/.X11-unix
    clean_root_bind /tmp/.X11-unix /tmp/.X11-unix
    mkdir -p "$KABRINO_ROOT_CACHE/apt-archives/partial"
    clean_root_bind "$KABRINO_ROOT_CACHE/apt-archives" /var/cache/apt/archives
}

in_root() { chroot "$clean_root" "$@"; }

# Every process whose root is the clean root: what a test left running there must not keep
# its mounts busy.
clean_root_pids() {
    local link pid
    for link in /proc/[0-9]*/root; do
        pid="${link#/proc/}"
        pid="${pid%/root}"
        [ "$(readlink "$link" 2>/dev/null)" = "$clean_root" ] && echo "$pid"
    done
    return 0
}

clean_root_leave() {
    local pids mount
    [ -n "$clean_root" ] || return 0
    pids="$(clean_root_pids)"
    [ -z "$pids" ] || { kill $pids 2>/dev/null; sleep 1; kill -KILL $(clean_root_pids) 2>/dev/null; }
    for mount in "${clean_root_mounts[@]}"; do
        umount -R "$mount" 2>/dev/null || umount -R -l "$mount" 2>/dev/null
    done
    clean_root_mounts=()
}

clean_root_remove() {
    case "$clean_root" in
    /tmp/kabrino_root_*)
        # Only once nothing is bound inside, so rm never reaches the system's own folders.
        if ! grep -q " $clean_root/" /proc/mounts; then rm -rf "$clean_root"; fi ;;
    esac
}

root_package_count() { in_root dpkg-query -W -f '${db:Status-Abbrev}\n' | grep -c '^ii'; }
root_installed_mb() {
    in_root dpkg-query -W -f '${db:Status-Abbrev} ${Installed-Size}\n' |
        awk '$1 == "ii" { kb += $2 } END { printf "%d\n", kb / 1024 }'
}
