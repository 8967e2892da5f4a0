#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test twice: a normal build (with the
# end-to-end tests under Xvfb, the Windows build's checks and Wine runs, and the web build's
# tests under node and in headless Chromium and Firefox ESR, the chunked capture with GNU
# parallel and a private Slurm cluster) and a build under
# AddressSanitizer and UndefinedBehaviorSanitizer; then the threaded parts once more under
# ThreadSanitizer. The Windows exes and the web build are made first; the release packages are
# made from the builds and tested with the normal build's tests.
#
# The tests labelled `waits` spend their time on a real-time clock (the Wine cases, the live
# sound to the drain). They run after the normal build, in the same ctest as the others: run
# beside the builds, three Wine sessions on a loaded machine had Wine end its own processes
# at exit and a Wine session restarted under a test that used it.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/install-deps.sh" --notes
export KABRINO_DEPS_READY=1
jobs="$(nproc)"
# Each stage's start, with the seconds since the command started (the install included), and
# the time the one before it took.
stage_name=""
stage_start=0
stage() {
  [ -z "$stage_name" ] || echo "== $stage_name took $((SECONDS - stage_start)) s"
  stage_name="$1"
  stage_start=$SECONDS
  echo "== $1 (at ${SECONDS} s)"
}
finish() {
  echo "== done (at ${SECONDS} s)"
}
trap finish EXIT

# First, so the normal build's tests find the Windows exes to check and run under Wine.
stage "Windows builds (MinGW-w64)"
bash "$root/scripts/build-windows.sh"

stage "web build (emscripten) and its browser driver"
bash "$root/scripts/build-web.sh"
npm ci --prefix "$root/tests/web" --no-audit --no-fund

stage "normal build"
bash "$root/scripts/build.sh" "$root/build" -DBUILD_TESTING=ON
# The release packages from these builds, so the run below unpacks and runs them (label package).
stage "release packages"
bash "$root/scripts/package.sh"
stage "normal tests"
(cd "$root/build" && ctest --output-on-failure -j "$jobs" -LE clean_root)
# It downloads, installs and builds in a root of its own: alone, so it neither starves nor is
# starved by the tests above.
stage "the demo's command in a clean Debian 12 root"
(cd "$root/build" && ctest --output-on-failure -L clean_root)

stage "AddressSanitizer + UndefinedBehaviorSanitizer build"
bash "$root/scripts/build.sh" "$root/build-asan" -DKABRINO_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp"
# Mesa's driver is loaded and unloaded at run time, so its own allocations would show up as
# leaks from an unknown module that no suppression can name: the GL tests run without leak
# checks, everything else with them.
stage "AddressSanitizer + UndefinedBehaviorSanitizer tests"
(cd "$root/build-asan" && ASAN_OPTIONS="detect_leaks=1:abort_on_error=1" \
  ctest --output-on-failure -j "$jobs" -LE "e2e|gl|web|package|clean_root")
(cd "$root/build-asan" && ASAN_OPTIONS="detect_leaks=0:abort_on_error=1" \
  ctest --output-on-failure -j "$jobs" -L gl)
# The start-up question under the sanitizers too, where a box drawn by a forked copy of the
# threaded program once hung: start after start, and each way of ending it while it is open.
(cd "$root/build-asan" && ASAN_OPTIONS="detect_leaks=0:abort_on_error=1" \
  ctest --output-on-failure -j "$jobs" -R "^e2e_(start_loop|question_)")

stage "ThreadSanitizer build and tests (the parts that run threads: media, shell, capture tool)"
bash "$root/scripts/build.sh" "$root/build-tsan" -DKABRINO_TSAN=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  --targets threaded_tests
# Mesa's own threads are suppressed by name (tests/tsan.supp); everything else halts the run.
(cd "$root/build-tsan" && TSAN_OPTIONS="halt_on_error=1 suppressions=$root/tests/tsan.supp" \
  ctest --output-on-failure -j "$jobs" -L threads)
stage "end"
