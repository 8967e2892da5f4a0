#!/usr/bin/env bash
# The batch sine's and the surface normals' unit tests as the web build compiles them (on
# WebAssembly SIMD lanes), run under node: every width against the one-lane bits.
#   wasm_unit.sh TEST_JS
set -uo pipefail
test_js="$1"
test_name=web_kernel_lanes
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/e2e_lib.sh"

# A plain build has no web build: skipped, saying so.
[ -f "$test_js" ] || skip "no $test_js: build it with bash scripts/build-web.sh"
# The comparison with the C library's sine is left out: it was written against glibc's nearly
# correctly rounded sin, and the web build's libm (musl's) is not that one.
output="$(timeout 300 node "$test_js" --gtest_filter=-NearestSineTest.ShowArgumentsMatchLibmOrAreProvenNearer 2>&1)" ||
    fail "$(cut -c1-300 <<<"$output" | grep -E 'Failure|FAILED|Expected|Which is|instead|width|lane|Error' | head -20)"
grep -E "widths on|PASSED" <<<"$output"
