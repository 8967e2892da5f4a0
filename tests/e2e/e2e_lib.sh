# The pieces every end-to-end test script shares (tests/e2e/, tests/windows/, tests/web/,
# tests/package/), to be sourced once the script has set $test_name:
#   fail MESSAGE...        "FAIL (name): MESSAGE" on stderr, then what the script's own
#                          `fail_details` function adds (if it has one), exit 1
#   skip MESSAGE...        "SKIP (name): MESSAGE", exit 77 (ctest's SKIP_RETURN_CODE): what
#                          the test needs is not built here
#   wait_for SECONDS CMD.. polls CMD every 0.1 s, SECONDS * 10 times: 0 as soon as it succeeds
#                          (on a busy machine the polls stretch the wait, never shorten it)
#   end_pid PID            ends a process the test started, politely first, and reaps it
#   at_exit CMD            runs CMD (a function's name) when the script exits, last first
#   new_work_dir PREFIX    a fresh folder under /tmp into $work_dir, removed at exit
[ -z "${e2e_lib_loaded:-}" ] || return 0
e2e_lib_loaded=1
test_name="${test_name:-$(basename "$0")}"

fail() {
    echo "FAIL ($test_name): $*" >&2
    if declare -F fail_details >/dev/null; then
        fail_details >&2
    fi
    exit 1
}

skip() {
    echo "SKIP ($test_name): $*"
    exit 77
}

wait_for() {  # SECONDS COMMAND...
    local tries=$(($1 * 10)) try
    shift
    for ((try = 0; try < tries; try++)); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

end_pid() {  # PID
    local pid="$1" i
    [ -n "$pid" ] || return 0
    kill "$pid" 2>/dev/null
    # Wine may outlast a polite request.
    for ((i = 0; i < 50; i++)); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    return 0
}

e2e_at_exit=()
at_exit() {  # FUNCTION
    e2e_at_exit=("$1" "${e2e_at_exit[@]}")
}
e2e_run_at_exit() {
    local code=$? step
    for step in "${e2e_at_exit[@]}"; do
        "$step"
    done
    return "$code"
}
trap e2e_run_at_exit EXIT

e2e_remove_work_dir() {
    case "${work_dir:-}" in
    /tmp/kabrino_*) rm -rf "$work_dir" ;;
    esac
}
new_work_dir() {  # PREFIX
    work_dir="$(mktemp -d "/tmp/kabrino_$1.XXXXXX")"
    at_exit e2e_remove_work_dir
}
