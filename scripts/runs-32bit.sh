#!/usr/bin/env bash
# Exits 0 when this kernel runs 32-bit x86 programs (IA-32 emulation), 1 when it does not:
# it runs a 32-bit program of 93 bytes that only exits. Some kernels are built without the
# emulation or have it switched off at boot, and a 64-bit Wine alone then runs a 32-bit exe
# as nothing at all.
set -uo pipefail
probe="$(mktemp /tmp/kabrino_ia32.XXXXXX)"
trap 'rm -f "$probe"' EXIT
# ELF header, one loadable segment, then: mov eax, 1; xor ebx, ebx; int 0x80 (exit(0)).
printf '\177ELF\001\001\001\000\000\000\000\000\000\000\000\000'"$(
  )"'\002\000\003\000\001\000\000\000\124\200\004\010\064\000\000\000'"$(
  )"'\000\000\000\000\000\000\000\000\064\000\040\000\001\000\000\000\000\000\000\000'"$(
  )"'\001\000\000\000\000\000\000\000\000\200\004\010\000\200\004\010'"$(
  )"'\135\000\000\000\135\000\000\000\005\000\000\000\000\020\000\000'"$(
  )"'\270\001\000\000\000\061\333\315\200' >"$probe"
chmod +x "$probe"
"$probe" 2>/dev/null && exit 0
exit 1
