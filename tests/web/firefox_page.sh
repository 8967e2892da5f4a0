#!/usr/bin/env bash
# A page test in Firefox ESR: it draws WebGL 2 only on an X display and plays sound only
# through a sound server, so this starts a private Xvfb and a PulseAudio null sink for it.
#   bash firefox_page.sh SITE_DIR CASE
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
site="$1"
case_name="$2"
if [ ! -x /usr/bin/firefox-esr ]; then
  echo "SKIP: no /usr/bin/firefox-esr"; exit 77
fi
work="$(mktemp -d /tmp/kabrino_firefox.XXXXXX)"
xvfb_pid=""
# shellcheck source=../e2e/pulse_server.sh
source "$here/../e2e/pulse_server.sh"
cleanup() {
  stop_pulse
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; fi
  rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display number and writes it once it is ready.
Xvfb -displayfd 3 -screen 0 1920x1080x24 -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for ((i = 0; i < 600; i++)); do
  [ -s "$work/display" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || break
  sleep 0.1
done
[ -s "$work/display" ] || { echo "FAIL: no Xvfb: $(cat "$work/xvfb.log")"; exit 1; }
start_pulse "$work/pulse" || exit 1

DISPLAY=":$(cat "$work/display")" KABRINO_WEB_BROWSER=firefox HOME="$work" \
  node "$here/page_test.mjs" "$site" "$case_name"
