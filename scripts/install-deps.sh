#!/usr/bin/env bash
# Installs everything the demo, its tools and its tests need on Debian 12, and the MinGW-w64
# cross compilers and Wine (/usr/lib/wine/wine64) for the Windows build and its tests.
# Idempotent and non-interactive; skips apt entirely when nothing is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libasound2-dev libgl-dev libglu1-mesa-dev libegl-dev libmpg123-dev libpng-dev libx11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libfreetype-dev fonts-leckerli-one libmp3lame-dev
  ffmpeg xvfb xdotool x11-utils xauth xfonts-base
  libgl1-mesa-dri libegl-mesa0
  g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix wine64
  # The tests that hear the show: a PulseAudio server with a null sink and parec on its
  # monitor, and GStreamer's decoders that Wine's MCI plays MP3 through (not pulled in
  # without recommends).
  pulseaudio pulseaudio-utils gstreamer1.0-plugins-base gstreamer1.0-plugins-good
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  SUDO=sudo
else
  SUDO=
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
