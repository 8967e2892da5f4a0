#!/usr/bin/env bash
# A page test in Firefox ESR: it draws WebGL 2 only on an X display and plays sound only
# through a sound server, so this starts a private Xvfb and a PulseAudio null sink for it.
#   bash firefox_page.sh SITE_DIR CASE
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
site="$1"
test_name="firefox $2"
# shellcheck source=../e2e/pulse_server.sh
source "$here/../e2e/pulse_server.sh"
[ -x /usr/bin/firefox-esr ] || skip "no /usr/bin/firefox-esr: bash scripts/install-deps.sh installs it"
[ -f "$site/index.html" ] || skip "no $site/index.html: build it with bash scripts/build-web.sh"
new_work_dir firefox
xvfb_pid=""
end_xvfb() { end_pid "$xvfb_pid"; }
at_exit end_xvfb
at_exit stop_pulse

# Xvfb picks a free display number and writes it once it is ready.
Xvfb -displayfd 3 -screen 0 1920x1080x24 -noreset 3>"$work_dir/display" >"$work_dir/xvfb.log" 2>&1 &
xvfb_pid=$!
display_known() { [ -s "$work_dir/display" ]; }
wait_for 60 display_known || fail "no Xvfb: $(cat "$work_dir/xvfb.log")"
# At debug level the server logs each stream's underruns, which tell a starved machine from a
# song that drifts of its own (page_test.mjs reads them).
start_pulse "$work_dir/pulse" debug || fail "no PulseAudio server"
export KABRINO_PULSE_LOG="$work_dir/pulse/pulse.log"

DISPLAY=":$(cat "$work_dir/display")" KABRINO_WEB_BROWSER=firefox HOME="$work_dir" \
  node "$here/page_test.mjs" "$site" "$2"
