# A private PulseAudio server for one test, to be sourced:
#   start_pulse DIR [LOG_LEVEL]
#                         a server with one null sink ("kabrino"), listening on DIR/pulse.sock
#                         only; exports PULSE_SERVER (and a client set-up that never starts a
#                         server of its own) for whatever the test starts next; its log in
#                         DIR/pulse.log, at LOG_LEVEL (pulseaudio's own, default notice)
#   start_recording FILE  parec on the sink's monitor: raw S16LE stereo 44100 Hz into FILE
#   stop_recording        ends parec (what it has read stays in FILE)
#   stop_pulse            ends parec and the server, by process id
# Runs without a session bus or a logged-in user: no autospawn, no default script (-n), no
# idle exit, configuration and runtime files in DIR.
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"

pulse_pid=""
parec_pid=""
pulse_dir=""

start_pulse() {
    pulse_dir="$1"
    local level="${2:-notice}"
    mkdir -p "$pulse_dir/config" "$pulse_dir/runtime"
    printf 'autospawn = no\n' >"$pulse_dir/client.conf"
    HOME="$pulse_dir" XDG_CONFIG_HOME="$pulse_dir/config" XDG_RUNTIME_DIR="$pulse_dir/runtime" \
        PULSE_CLIENTCONFIG="$pulse_dir/client.conf" \
        pulseaudio -n --daemonize=no --disable-shm=yes --exit-idle-time=-1 --use-pid-file=no --log-target=stderr \
        --log-level="$level" \
        -L "module-null-sink sink_name=kabrino rate=44100 channels=2 format=s16le norewinds=1" \
        -L "module-native-protocol-unix socket=$pulse_dir/pulse.sock auth-anonymous=1" \
        </dev/null >"$pulse_dir/pulse.log" 2>&1 &
    pulse_pid=$!
    export PULSE_SERVER="unix:$pulse_dir/pulse.sock" PULSE_CLIENTCONFIG="$pulse_dir/client.conf"
    local i
    for ((i = 0; i < 200; i++)); do
        pactl info >/dev/null 2>&1 && return 0
        kill -0 "$pulse_pid" 2>/dev/null || break
        sleep 0.1
    done
    echo "no PulseAudio server: $(cat "$pulse_dir/pulse.log")" >&2
    return 1
}

start_recording() {
    parec --device=kabrino.monitor --format=s16le --rate=44100 --channels=2 --raw \
        --latency-msec=50 >"$1" 2>"$pulse_dir/parec.log" &
    parec_pid=$!
    # Recording once the server has the stream.
    local i
    for ((i = 0; i < 100; i++)); do
        pactl list short source-outputs 2>/dev/null | grep -q . && return 0
        kill -0 "$parec_pid" 2>/dev/null || break
        sleep 0.1
    done
    echo "parec did not start: $(cat "$pulse_dir/parec.log")" >&2
    return 1
}

stop_recording() {
    end_pid "$parec_pid"
    parec_pid=""
}

stop_pulse() {
    stop_recording
    end_pid "$pulse_pid"
    pulse_pid=""
}
