# Sourced by the build scripts: ccache in front of every compiler when it is installed, its
# cache outside the tree (ccache's own default), shared by every clone and build folder.
# Sets KABRINO_CACHE_ARGS, the arguments for cmake's configure step.
KABRINO_CACHE_ARGS=()
if command -v ccache >/dev/null; then
  KABRINO_CACHE_ARGS=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  # Paths inside the tree are hashed relative to it, and the build folder is not hashed, so
  # another clone or folder of the same sources hits the same entries.
  export CCACHE_BASEDIR="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
  export CCACHE_NOHASHDIR=1
fi
