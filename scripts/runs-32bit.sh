#!/usr/bin/env bash
# Says whether and how this machine runs 32-bit x86 programs, by running one of 109 bytes:
#   exit 0, "native"    the kernel runs it itself (IA-32 emulation)
#   exit 2, "emulated"  an interpreter registered in binfmt_misc runs it (qemu-i386, say);
#                       every 32-bit program on the machine then goes through that
#   exit 1, "none"      it does not run at all (ENOEXEC)
# Some kernels are built without the emulation or have it switched off at boot, and a 64-bit
# Wine alone then runs a 32-bit exe as nothing at all.
set -uo pipefail
work="$(mktemp -d /tmp/kabrino_ia32.XXXXXX)"
probe_pid=""
cleanup() {
    [ -n "$probe_pid" ] && kill -KILL "$probe_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
probe="$work/probe"
# ELF header, one loadable segment, then: read(0, esp, 1) (returns at end of input);
# mov eax, 1; xor ebx, ebx; int 0x80 (exit(0)).
printf '\177ELF\001\001\001\000\000\000\000\000\000\000\000\000'"$(
  )"'\002\000\003\000\001\000\000\000\124\200\004\010\064\000\000\000'"$(
  )"'\000\000\000\000\000\000\000\000\064\000\040\000\001\000\000\000\000\000\000\000'"$(
  )"'\001\000\000\000\000\000\000\000\000\200\004\010\000\200\004\010'"$(
  )"'\155\000\000\000\155\000\000\000\005\000\000\000\000\020\000\000'"$(
  )"'\270\003\000\000\000\061\333\211\341\272\001\000\000\000\315\200'"$(
  )"'\270\001\000\000\000\061\333\315\200' >"$probe"
chmod +x "$probe"

# While it waits for its input the kernel shows what it runs as: the probe itself, or the
# interpreter binfmt_misc put in front of it.
mkfifo "$work/input"
"$probe" <"$work/input" >/dev/null 2>&1 &
probe_pid=$!
exec 3>"$work/input"
shell="$(readlink /proc/$$/exe)"
running=""
# A program of four instructions: only a machine too busy to schedule it takes a second.
for ((i = 0; i < 400; i++)); do
    running="$(readlink "/proc/$probe_pid/exe" 2>/dev/null)" || break
    [ "$running" != "$shell" ] && break
    sleep 0.025
done
exec 3>&-
wait "$probe_pid"
code=$?
probe_pid=""
if [ "$code" -ne 0 ]; then
    echo "none: this kernel does not run 32-bit programs (no IA-32 emulation)"
    exit 1
fi
if [ "$running" = "$probe" ]; then
    echo "native: the kernel runs 32-bit programs itself"
    exit 0
fi
echo "emulated: binfmt_misc runs 32-bit programs through ${running:-an interpreter}"
exit 2
