#!/usr/bin/env bash
# Installs the demo's packages that are missing (scripts/deps/demo.txt, nothing of the tests'),
# builds the demo and its music only and runs it. One line per step; the output of a step is
# shown only when it fails. Run by a normal user, it asks sudo for apt alone; started with
# sudo, it builds and runs the demo as the user who called sudo.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
say() { echo "kabrino: $*" >&2; }

bash "$root/scripts/install-deps.sh" --set demo --quiet

# Started with sudo: the rest is the calling user's, so the build belongs to them and the demo
# opens their display and plays to their sound server, not root's.
if [ "$(id -u)" -eq 0 ] && [ -n "${SUDO_USER:-}" ] && [ "$SUDO_USER" != root ]; then
  uid="$(id -u "$SUDO_USER")"
  if [ -d "/run/user/$uid" ] && [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    export XDG_RUNTIME_DIR="/run/user/$uid"
  fi
  # runuser keeps the environment (DISPLAY, XAUTHORITY, which sudo keeps too) and sets HOME.
  exec runuser -u "$SUDO_USER" -- env KABRINO_DEPS_READY=1 bash "$root/scripts/run.sh"
fi

if [ ! -w "$root" ] || { [ -e "$root/build" ] && [ ! -w "$root/build" ]; }; then
  say "$(id -un) cannot write to $root/build: the build goes into the tree, so run this as" \
      "the tree's owner ($(stat -c %U "$root"))"
  exit 1
fi
# The demo's build takes about 150 MB; a disk that fills mid-build leaves only a compiler's
# cryptic error.
need_mb=300
free_mb="$(df -Pm "$root" | awk 'NR == 2 { print $4 }')"
if [ "$free_mb" -lt "$need_mb" ]; then
  say "only $free_mb MB free on the disk of $root: the build needs about $need_mb MB"
  exit 1
fi

echo "kabrino: building the demo and its music in $root/build (a few minutes the first time)"
log="$(mktemp /tmp/kabrino_build.XXXXXX)"
if ! bash "$root/scripts/build.sh" "$root/build" -DBUILD_TESTING=OFF --targets kabrino kabrino_music \
    >"$log" 2>&1; then
  cat "$log" >&2
  rm -f "$log"
  say "the build failed (its output above)"
  exit 1
fi
rm -f "$log"
# The demo reads its music from the working directory: without music files of its own there,
# it runs from the folder of the music the build composed.
if [ ! -e rubberduckie.mp3 ] && [ ! -e tubdrain.mp3 ]; then
  echo "kabrino: starting the show with its own music"
  cd "$root/build/music"
else
  echo "kabrino: starting the show with the music in $PWD"
fi
exec "$root/build/kabrino"
