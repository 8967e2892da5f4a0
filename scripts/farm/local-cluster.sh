#!/usr/bin/env bash
# A private one-node Slurm cluster in a folder of its own, for trying the Slurm path on one
# machine: munge and Slurm's daemons run as the calling user, with nothing in /etc.
#   local-cluster.sh start DIR   starts munged, slurmctld and slurmd; prints the line to eval
#                                (export SLURM_CONF=DIR/slurm.conf)
#   local-cluster.sh stop DIR    stops the daemons it started there (by their saved pids)
# Exit 3 on start: the packages (slurm-wlm, munge) are not installed. munged wants every
# folder above its socket open to all (mode 711 or wider).
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: local-cluster.sh start|stop DIR" >&2; exit 2; }
action="$1"; dir="$2"

stop() {
  for name in slurmd slurmctld munged; do
    local pidfile="$dir/$name.pid"
    [ -f "$pidfile" ] || continue
    local pid; pid="$(cat "$pidfile")"
    if [ -n "$pid" ] && kill "$pid" 2>/dev/null; then
      for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
      kill -9 "$pid" 2>/dev/null || true
    fi
    rm -f "$pidfile"
  done
}

if [ "$action" = stop ]; then
  stop
  exit 0
fi
[ "$action" = start ] || { echo "local-cluster.sh: start or stop" >&2; exit 2; }
for tool in munged slurmctld slurmd sbatch; do
  command -v "$tool" >/dev/null || [ -x "/usr/sbin/$tool" ] \
    || { echo "local-cluster.sh: $tool is missing (Debian packages slurm-wlm, munge)" >&2; exit 3; }
done
PATH="$PATH:/usr/sbin"
mkdir -p "$dir"
dir="$(cd "$dir" && pwd)"
mkdir -p "$dir/munge" "$dir/spool/ctld" "$dir/spool/d" "$dir/log"
chmod 700 "$dir/munge"
mkdir -p "$dir/munge-socket"
chmod 711 "$dir/munge-socket"
[ -f "$dir/munge/munge.key" ] || { head -c 1024 /dev/urandom >"$dir/munge/munge.key"; chmod 600 "$dir/munge/munge.key"; }

# Ports of our own, free now, so two clusters on one machine do not meet.
read -r ctld_port d_port < <(python3 -c '
import socket
s = [socket.socket() for _ in range(2)]
for x in s: x.bind(("127.0.0.1", 0))
print(*[x.getsockname()[1] for x in s])')
user="$(id -un)"
cat >"$dir/slurm.conf" <<CONF
ClusterName=kabrino
SlurmctldHost=localhost
SlurmctldPort=$ctld_port
SlurmdPort=$d_port
SlurmUser=$user
SlurmdUser=$user
AuthType=auth/munge
AuthInfo=socket=$dir/munge-socket/munge.socket
CredType=cred/munge
StateSaveLocation=$dir/spool/ctld
SlurmdSpoolDir=$dir/spool/d
SlurmctldPidFile=$dir/slurmctld.pid
SlurmdPidFile=$dir/slurmd.pid
SlurmctldLogFile=$dir/log/slurmctld.log
SlurmdLogFile=$dir/log/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
SchedulerType=sched/backfill
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
ReturnToService=2
MpiDefault=none
NodeName=localhost NodeHostname=$(hostname) NodeAddr=127.0.0.1 CPUs=2 State=UNKNOWN
PartitionName=main Nodes=localhost Default=YES MaxTime=INFINITE State=UP
CONF
export SLURM_CONF="$dir/slurm.conf"

munged --key-file="$dir/munge/munge.key" --socket="$dir/munge-socket/munge.socket" \
  --pid-file="$dir/munged.pid" --log-file="$dir/log/munged.log" --seed-file="$dir/munge/seed" \
  >"$dir/log/munged.out" 2>&1 || { cat "$dir/log/munged.out" >&2; echo "local-cluster.sh: munged did not start" >&2; exit 1; }
slurmctld -D -i >"$dir/log/slurmctld.out" 2>&1 &
echo $! >"$dir/slurmctld.pid"
slurmd -D -N localhost >"$dir/log/slurmd.out" 2>&1 &
echo $! >"$dir/slurmd.pid"

# Up when the node takes jobs; a hang here costs at most a minute.
for _ in $(seq 600); do
  if sinfo -h -N -o '%T' 2>/dev/null | grep -qx idle; then
    echo "export SLURM_CONF=$dir/slurm.conf"
    exit 0
  fi
  for name in slurmctld slurmd; do
    kill -0 "$(cat "$dir/$name.pid")" 2>/dev/null && continue
    tail -n 5 "$dir/log/$name.out" "$dir/log/$name.log" >&2 2>/dev/null || true
    stop
    echo "local-cluster.sh: $name did not start" >&2
    exit 1
  done
  sleep 0.1
done
echo "local-cluster.sh: the node did not come up within a minute" >&2
tail -n 5 "$dir/log/slurmctld.log" "$dir/log/slurmd.log" >&2 2>/dev/null || true
stop
exit 1
