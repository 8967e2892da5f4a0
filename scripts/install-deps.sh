#!/usr/bin/env bash
# Installs everything the demo, its tools and its tests need on Debian 12, and the MinGW-w64
# cross compilers and Wine (/usr/lib/wine/wine64) for the Windows build and its tests, and
# emscripten and Chromium for the web build and its tests.
# Idempotent and non-interactive; skips apt entirely when nothing is missing.
set -euo pipefail
# Once for each command: the scripts a command runs after this step skip it.
[ -n "${KABRINO_DEPS_READY:-}" ] && exit 0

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
  # its tests in headless Chromium.
  emscripten nodejs chromium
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
  echo "kabrino: this kernel does not run 32-bit programs (no IA-32 emulation): the 32-bit" \
       "Windows build runs inside qemu-i386 (build-qemu/)" >&2
  # Without it only those cases skip, saying why.
  $SUDO bash "$here/fetch-qemu-i386.sh" || echo "kabrino: the 32-bit Windows build is built and checked but not run here" >&2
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
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
