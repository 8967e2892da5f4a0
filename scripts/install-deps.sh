#!/usr/bin/env bash
# Installs everything the demo, its tools and its tests need on Debian 12, and the MinGW-w64
# cross compilers and Wine (/usr/lib/wine/wine64) for the Windows build and its tests, and
# emscripten and Chromium for the web build and its tests.
# Idempotent and non-interactive; skips apt entirely when nothing is missing.
#   install-deps.sh [--quiet] [--notes]
# --quiet: one line when packages are installed, apt's own output only when it fails.
# --notes: also say what this machine cannot run (the 32-bit Windows exe), for the test command.
set -euo pipefail
# Once for each command: the scripts a command runs after this step skip it.
[ -n "${KABRINO_DEPS_READY:-}" ] && exit 0
quiet=0
notes=0
for arg in "$@"; do
  case "$arg" in
  --quiet) quiet=1 ;;
  --notes) notes=1 ;;
  *) echo "install-deps.sh: unknown argument '$arg' (--quiet, --notes)" >&2; exit 2 ;;
  esac
done

packages=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libasound2-dev libgl-dev libglu1-mesa-dev libegl-dev libmpg123-dev libpng-dev libx11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libfreetype-dev fonts-league-spartan libmp3lame-dev
  ffmpeg xvfb xdotool x11-utils xauth xfonts-base
  libgl1-mesa-dri libegl-mesa0
  g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix wine64
  # The tests that hear the show: a PulseAudio server with a null sink and parec on its
  # monitor, and GStreamer's decoders that Wine's MCI plays MP3 through (not pulled in
  # without recommends).
  pulseaudio pulseaudio-utils gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  # The web build (Debian's emscripten, with its prebuilt libraries: nothing downloads) and
  # its tests in headless Chromium and Firefox ESR; brotli for the site's compressed copies.
  emscripten nodejs chromium firefox-esr brotli
  # The release packages: the icon rendered from its SVG (also into the Windows exe's .ico),
  # and the checkers the package tests run.
  librsvg2-bin icoutils lintian desktop-file-utils appstream man-db
  # Chunked renders: GNU parallel, and Slurm with munge for the private one-node cluster the
  # farm test starts itself (python3 finds it free ports).
  parallel slurm-wlm munge python3
)

if [ "$(id -u)" -ne 0 ]; then
  SUDO=sudo
else
  SUDO=
fi

# The 32-bit Windows build runs under 32-bit Wine: directly where the kernel runs 32-bit
# programs, elsewhere inside qemu's user-mode emulator (scripts/wine32.sh chooses).
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  $SUDO dpkg --add-architecture i386
fi
# Its loader, and the Mesa drivers its OpenGL draws with.
packages+=(wine32:i386 libgl1:i386 libgl1-mesa-dri:i386 libglx-mesa0:i386)
if ! bash "$here/runs-32bit.sh" >/dev/null; then
  [ "$notes" -eq 0 ] || echo "kabrino: this kernel does not run 32-bit programs (no IA-32" \
       "emulation): the 32-bit Windows build runs inside qemu-i386 (build-qemu/)" >&2
  # Without it only those cases skip, saying why.
  if [ "$quiet" -eq 1 ]; then
    $SUDO bash "$here/fetch-qemu-i386.sh" >/dev/null 2>&1 || true
  elif ! $SUDO bash "$here/fetch-qemu-i386.sh"; then
    echo "kabrino: the 32-bit Windows build is built and checked but not run here" >&2
  fi
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

export DEBIAN_FRONTEND=noninteractive
if [ "$quiet" -eq 0 ]; then
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
  exit 0
fi
echo "kabrino: installing ${#missing[@]} missing Debian packages (a few minutes the first time)"
log="$(mktemp /tmp/kabrino_install.XXXXXX)"
trap 'rm -f "$log"' EXIT
if ! { $SUDO apt-get update -q && $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"; } \
    >"$log" 2>&1; then
  cat "$log" >&2
  echo "kabrino: installing the packages failed (apt's output above)" >&2
  exit 1
fi
