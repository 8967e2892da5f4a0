# Shared by the chunked-render tests: a scratch folder, and digests of a video's decoded frames
# and sound, so two videos are compared by what they show and sound like.

work_dir="$(mktemp -d /tmp/kabrino_farm.XXXXXX)"
cleanup_steps=()
on_exit() {
    local step
    for step in "${cleanup_steps[@]}"; do eval "$step"; done
    rm -rf "$work_dir"
}
trap on_exit EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# The decoded frames, one md5 each with its time stamp (ffmpeg's framemd5).
video_digests() { ffmpeg -nostdin -loglevel error -i "file:$1" -map 0:v -f framemd5 - | grep -v '^#'; }
# The decoded sound's md5, or nothing when the file has none.
sound_digest() {
    ffprobe -v error -select_streams a -show_entries stream=index -of csv=p=0 "file:$1" | grep -q . || return 0
    ffmpeg -nostdin -loglevel error -i "file:$1" -map 0:a -f md5 -
}

# Both videos have the same decoded frames and the same sound, and the first has sound.
same_video() {
    local a="$1" b="$2" what="$3"
    video_digests "$a" >"$work_dir/a.frames" || fail "$what: cannot decode $a"
    video_digests "$b" >"$work_dir/b.frames" || fail "$what: cannot decode $b"
    [ -s "$work_dir/a.frames" ] || fail "$what: $a has no frames"
    if ! cmp -s "$work_dir/a.frames" "$work_dir/b.frames"; then
        diff "$work_dir/a.frames" "$work_dir/b.frames" | head -n 6 >&2
        fail "$what: decoded frames differ ($(wc -l <"$work_dir/a.frames") vs $(wc -l <"$work_dir/b.frames") frames)"
    fi
    local sa sb
    sa="$(sound_digest "$a")"; sb="$(sound_digest "$b")"
    [ -n "$sa" ] || fail "$what: $a has no sound (is build/music there?)"
    [ "$sa" = "$sb" ] || fail "$what: decoded sound differs ($sa vs ${sb:-none})"
}
