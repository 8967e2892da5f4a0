#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test twice: a normal build (with the
# end-to-end tests under Xvfb, the Windows build's checks and Wine runs, and the web build's
# tests under node and in headless Chromium) and a build under
# AddressSanitizer and UndefinedBehaviorSanitizer; then the threaded parts once more under
# ThreadSanitizer. The Windows exes and the web build are made first; the release packages are
# made from the builds and tested with the normal build's tests.
#
# The tests labelled `waits` spend their time on a real-time clock (the Wine cases, the live
# sound to the drain): they run in a second ctest of their own, started as
# soon as what they run is built, beside the rest of the normal build, its other tests and the
# sanitizer builds, which keep the cores busy meanwhile. Their log is printed at the end.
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
waiting_pid=""
waiting_dir="$root/build/waiting-tests"
finish() {
  # A failure elsewhere leaves the waiting tests running: end them (their own process group).
  if [ -n "$waiting_pid" ] && kill -0 "$waiting_pid" 2>/dev/null; then
    kill -TERM -- "-$waiting_pid" 2>/dev/null || true
  fi
  echo "== done (at ${SECONDS} s)"
}
trap finish EXIT

# First, so the normal build's tests find the Windows exes to check and run under Wine.
stage "Windows builds (MinGW-w64)"
bash "$root/scripts/build-windows.sh"

stage "web build (emscripten) and its browser driver"
bash "$root/scripts/build-web.sh"
npm ci --prefix "$root/tests/web" --no-audit --no-fund

# What the waiting tests run, then those tests in the background; the rest of the build after.
stage "normal build: what the waiting tests run"
bash "$root/scripts/build.sh" "$root/build" --targets kabrino kabrino-capture e2e_xhelper audio_check
rm -rf "$waiting_dir"
mkdir -p "$waiting_dir"
# Three at a time: each waits on its own display and sound server, using little of the cores.
setsid bash -c "cd '$root/build' && SECONDS=0 &&
  ctest --output-on-failure -j 3 -L waits >'$waiting_dir/log' 2>&1; echo \$? >'$waiting_dir/rc';
  echo \"== waiting tests took \$SECONDS s\" >>'$waiting_dir/log'" </dev/null &
waiting_pid=$!
echo "waiting tests started in the background (log: $waiting_dir/log)"

stage "normal build"
cmake --build "$root/build" -j "$jobs"
# The release packages from these builds, so the run below unpacks and runs them (label package).
stage "release packages"
bash "$root/scripts/package.sh"
stage "normal tests (the waiting ones still running beside)"
(cd "$root/build" && ctest --output-on-failure -j "$jobs" -LE waits)

stage "AddressSanitizer + UndefinedBehaviorSanitizer build"
bash "$root/scripts/build.sh" "$root/build-asan" -DKABRINO_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp"
# Mesa's driver is loaded and unloaded at run time, so its own allocations would show up as
# leaks from an unknown module that no suppression can name: the GL tests run without leak
# checks, everything else with them.
stage "AddressSanitizer + UndefinedBehaviorSanitizer tests"
(cd "$root/build-asan" && ASAN_OPTIONS="detect_leaks=1:abort_on_error=1" \
  ctest --output-on-failure -j "$jobs" -LE "e2e|gl|web|package")
(cd "$root/build-asan" && ASAN_OPTIONS="detect_leaks=0:abort_on_error=1" \
  ctest --output-on-failure -j "$jobs" -L gl)
# The start-up question under the sanitizers too, where a box drawn by a forked copy of the
# threaded program once hung: start after start, and each way of ending it while it is open.
(cd "$root/build-asan" && ASAN_OPTIONS="detect_leaks=0:abort_on_error=1" \
  ctest --output-on-failure -j "$jobs" -R "^e2e_(start_loop|question_)")

stage "ThreadSanitizer build and tests (the parts that run threads: media, shell, capture tool)"
cmake -S "$root" -B "$root/build-tsan" -G Ninja -DKABRINO_TSAN=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build-tsan" -j "$jobs" --target threaded_tests
# Mesa's own threads are suppressed by name (tests/tsan.supp); everything else halts the run.
(cd "$root/build-tsan" && TSAN_OPTIONS="halt_on_error=1 suppressions=$root/tests/tsan.supp" \
  ctest --output-on-failure -j "$jobs" -L threads)

stage "waiting tests (started after the Windows and web builds): their end"
wait "$waiting_pid" || true
waiting_pid=""
cat "$waiting_dir/log"
stage "end"
[ "$(cat "$waiting_dir/rc" 2>/dev/null)" = 0 ] || { echo "the waiting tests failed" >&2; exit 1; }
