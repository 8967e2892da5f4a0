#!/usr/bin/env bash
# Covers GNU parallel sending chunks to another machine: an ssh server the test starts itself
# on 127.0.0.1, on a port of its own, with its own host key and client key in a folder of its
# own, stopped at the end. The chunks run through --sshlogin (one slot there, one here, as
# PARALLEL_SSHLOGIN gives them); the joined result equals a one-process run (decoded frames
# and sound). Skips, saying why, where sshd, ssh or GNU parallel is missing.
#   ssh_join.sh CAPTURE
set -uo pipefail
capture="$1"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
farm="$here/../../scripts/farm"
source "$here/farm_lib.sh"
for tool in parallel ssh ssh-keygen; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
sshd=/usr/sbin/sshd
[ -x "$sshd" ] || { echo "SKIP: no ssh server (Debian package openssh-server)"; exit 77; }
export SDL_AUDIODRIVER=dummy
export KABRINO_CAPTURE="$capture"
cd "$work_dir" || exit 1

# The server's folder: its keys, the one key it lets in, its settings and its log.
ssh_dir="$work_dir/ssh"
mkdir -m 700 "$ssh_dir"
ssh-keygen -q -t ed25519 -N '' -f "$ssh_dir/host_key" || fail "no host key"
ssh-keygen -q -t ed25519 -N '' -f "$ssh_dir/client_key" || fail "no client key"
cp "$ssh_dir/client_key.pub" "$ssh_dir/authorized_keys"
port="$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
user="$(id -un)"
cat >"$ssh_dir/sshd_config" <<CONF
ListenAddress 127.0.0.1
Port $port
HostKey $ssh_dir/host_key
AuthorizedKeysFile $ssh_dir/authorized_keys
PidFile $ssh_dir/sshd.pid
AllowUsers $user
PermitRootLogin prohibit-password
PubkeyAuthentication yes
PasswordAuthentication no
KbdInteractiveAuthentication no
UsePAM no
StrictModes no
LogLevel VERBOSE
CONF
echo "[127.0.0.1]:$port $(cut -d' ' -f1-2 "$ssh_dir/host_key.pub")" >"$ssh_dir/known_hosts"
cat >"$ssh_dir/ssh_config" <<CONF
Host render-node
    HostName 127.0.0.1
    Port $port
    User $user
    IdentityFile $ssh_dir/client_key
    IdentitiesOnly yes
    UserKnownHostsFile $ssh_dir/known_hosts
    StrictHostKeyChecking yes
    BatchMode yes
    ConnectTimeout 30
CONF
# Run as root, sshd wants its privilege separation folder.
[ "$(id -u)" -ne 0 ] || mkdir -p /run/sshd
"$sshd" -D -e -f "$ssh_dir/sshd_config" 2>"$ssh_dir/sshd.log" &
sshd_pid=$!
cleanup_steps+=("kill $sshd_pid 2>/dev/null; wait $sshd_pid 2>/dev/null")
reachable() { ssh -F "$ssh_dir/ssh_config" render-node true 2>"$ssh_dir/ssh.err"; }
for _ in $(seq 300); do
    reachable && break
    kill -0 "$sshd_pid" 2>/dev/null || fail "sshd did not start: $(tail -n 3 "$ssh_dir/sshd.log")"
    sleep 0.1
done
reachable || fail "the ssh server took no login within 30 s: $(cat "$ssh_dir/ssh.err") $(tail -n 3 "$ssh_dir/sshd.log")"

opts=(--frames 60 --seed 7 --size 64x36 --archive)
"$capture" "${opts[@]}" --video one.mkv >one.log 2>&1 || fail "one-process run: $(tail -n 3 one.log)"
# A hung connection costs at most five minutes here.
PARALLEL_SSHLOGIN="1/ssh -F $ssh_dir/ssh_config render-node,1/:" timeout 300 \
    bash "$farm/parallel.sh" chunks 3 joined.mkv "${opts[@]}" >run.log 2>&1 \
    || fail "the run through ssh failed: $(tail -n 5 run.log)"
remote="$(awk -F'\t' 'NR > 1 && $2 ~ /render-node/ && $7 == 0' chunks/joblog | wc -l)"
[ "$remote" -ge 1 ] || fail "no chunk ran through ssh: $(cat chunks/joblog)"
grep -q "Accepted publickey for $user" "$ssh_dir/sshd.log" || fail "the server logged no login"
same_video one.mkv joined.mkv "three chunks, $remote through ssh, against one process"
echo "PASS: 3 chunks under GNU parallel, $remote of them through ssh on 127.0.0.1:$port, joined equal one process"
