#!/usr/bin/env bash
# Installs the Debian 12 packages of one or more sets that are missing (scripts/deps/*.txt):
#   demo   building the demo, its music and the capture tool, and running them
#   web    building the page (with the demo's set)
#   tests  everything else the test command calls (with both), the 32-bit Wine among them
#   install-deps.sh [--set demo|web|tests]... [--quiet] [--notes]
# Without --set, all three. Idempotent and non-interactive; skips apt when nothing is missing.
# As a normal user it asks sudo for apt alone. Everything is downloaded before anything is
# installed, so a failed download leaves the system as it was.
# --quiet: one line when packages are installed, apt's own output only when it fails.
# --notes: also say what this machine cannot run (the 32-bit Windows exe), for the test command.
set -euo pipefail
# Once for each command: the scripts a command runs after this step skip it.
[ -n "${KABRINO_DEPS_READY:-}" ] && exit 0
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
quiet=0
notes=0
sets=()
while [ $# -gt 0 ]; do
  case "$1" in
  --quiet) quiet=1 ;;
  --notes) notes=1 ;;
  --set)
    case "${2:-}" in
    demo) sets+=(demo) ;;
    web) sets+=(demo web) ;;
    tests) sets+=(demo web tests) ;;
    *) echo "install-deps.sh: --set takes demo, web or tests, not '${2:-}'" >&2; exit 2 ;;
    esac
    shift ;;
  *) echo "install-deps.sh: unknown argument '$1' (--set, --quiet, --notes)" >&2; exit 2 ;;
  esac
  shift
done
[ ${#sets[@]} -gt 0 ] || sets=(demo web tests)

say() { echo "kabrino: $*" >&2; }

# The packages of the chosen sets, each once.
packages=()
while read -r name condition; do
  if [[ "$condition" == unless-command=* ]] && command -v "${condition#unless-command=}" >/dev/null; then
    continue
  fi
  packages+=("$name")
done < <(for set in "${sets[@]}"; do sed 's/#.*//' "$here/deps/$set.txt"; done |
         awk '{ for (i = 1; i <= NF; i++) if ($(i+1) ~ /^unless-command=/) { print $i, $(i+1); i++ } else print $i }' |
         awk '!seen[$1]++')

if ! command -v apt-get >/dev/null || ! command -v dpkg-query >/dev/null; then
  say "this system has no apt: install the demo's packages with its own package manager (Debian" \
      "names: $(sed 's/#.*//' "$here/deps/demo.txt" | xargs); other systems' names: docs/other-systems.md)"
  exit 1
fi

if [ "$(id -u)" -eq 0 ]; then
  SUDO=()
else
  SUDO=(sudo)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

# The 32-bit Windows build runs under 32-bit Wine: directly where the kernel runs 32-bit
# programs, elsewhere inside qemu's user-mode emulator (scripts/wine32.sh chooses).
wants_i386=0
for p in "${packages[@]}"; do [[ "$p" == *:i386 ]] && wants_i386=1; done
fetch_qemu=0
if [ "$wants_i386" -eq 1 ] && ! bash "$here/runs-32bit.sh" >/dev/null; then
  [ "$notes" -eq 0 ] || say "this kernel does not run 32-bit programs (no IA-32 emulation): the" \
       "32-bit Windows build runs inside qemu-i386 (build-qemu/)"
  fetch_qemu=1
fi

if [ ${#missing[@]} -gt 0 ]; then
  if [ ${#SUDO[@]} -gt 0 ] && ! command -v sudo >/dev/null; then
    say "${#missing[@]} Debian packages are missing and installing them needs root, but there is" \
        "no sudo: as root, run  apt-get install --no-install-recommends ${missing[*]}  and start" \
        "this again"
    exit 1
  fi
  [ "$quiet" -eq 0 ] || say "installing ${#missing[@]} missing Debian packages (a few minutes the first time)"
  log="$(mktemp /tmp/kabrino_install.XXXXXX)"
  trap 'rm -f "$log"' EXIT
  # apt's output goes to the log when quiet, to the terminal otherwise; sudo's password
  # question always reaches the terminal.
  run_apt() {
    if [ "$quiet" -eq 1 ]; then
      "${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive "$@" >>"$log" 2>&1
    else
      "${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive "$@" 2>&1 | tee -a "$log"
    fi
  }
  fail_apt() {
    [ "$quiet" -eq 0 ] || cat "$log" >&2
    say "$1"
    exit 1
  }
  if [ ${#SUDO[@]} -gt 0 ] && ! sudo -v; then
    say "sudo refused: installing needs root. As root, run  apt-get install" \
        "--no-install-recommends ${missing[*]}  and start this again"
    exit 1
  fi
  if [ "$wants_i386" -eq 1 ] && ! dpkg --print-foreign-architectures | grep -qx i386; then
    run_apt dpkg --add-architecture i386 || fail_apt "adding Debian's i386 architecture failed"
  fi
  # apt-get update only warns when a source cannot be reached.
  if ! run_apt apt-get update -q || grep -q "^[WE]: Failed to fetch\|^E: " "$log"; then
    fail_apt "apt could not read its package lists (no network, or a mirror down?): nothing was installed"
  fi
  # A package that has no candidate here (another distribution, a release without it) is
  # named, rather than leaving apt to refuse the whole list.
  unknown=()
  for p in "${missing[@]}"; do
    candidate="$(apt-cache policy "$p" 2>/dev/null | awk '/Candidate:/ { print $2 }')"
    [ -n "$candidate" ] && [ "$candidate" != "(none)" ] || unknown+=("$p")
  done
  if [ ${#unknown[@]} -gt 0 ]; then
    say "this system's apt has no package ${unknown[*]}: it is not Debian 12, or its sources lack" \
        "them. The demo needs (Debian names): $(sed 's/#.*//' "$here/deps/demo.txt" | xargs);" \
        "other systems' names: docs/other-systems.md. Nothing was installed."
    exit 1
  fi
  run_apt apt-get install -y -q --no-install-recommends --download-only "${missing[@]}" ||
    fail_apt "downloading the packages failed (no network, or a disk too full?): nothing was installed"
  run_apt apt-get install -y -q --no-install-recommends "${missing[@]}" ||
    fail_apt "installing the packages failed (apt's output above)"
fi

if [ "$fetch_qemu" -eq 1 ]; then
  # Without it only those cases skip, saying why.
  if [ "$quiet" -eq 1 ]; then
    "${SUDO[@]}" bash "$here/fetch-qemu-i386.sh" >/dev/null 2>&1 || true
  elif ! "${SUDO[@]}" bash "$here/fetch-qemu-i386.sh"; then
    say "the 32-bit Windows build is built and checked but not run here"
  fi
fi
exit 0
