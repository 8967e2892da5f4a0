// Checks a recording of what the demo played against the show's MP3s, decoded here with
// libmpg123. One figure a line, so a test's log carries them; exit code 0 when the recording
// passes, 1 when it does not, 2 when the files cannot be read.
//
//   audio_check song SONG.mp3 RECORDING [--within S] [--seconds N] [--real-time] [--stream-reported]
//       The song from its start: found within the first S seconds of the recording (a
//       sample-exact recording: within one device buffer), then its first N seconds
//       followed: correlation >= 0.999, level within 0.1 dB (over what it holds of the song),
//       never started over. Where it does not hold the song there is a gap (silent, or
//       garbled); where it goes on elsewhere in the song, a jump. A gap over 20 ms or any jump
//       fails, unless --real-time (a recording of a live sound server on a machine that may
//       be busy), where they are only listed.
//   audio_check drain SONG.mp3 DRAIN.mp3 RECORDING [--within S] [--seconds N] [--after S]
//                     [--drain-at S] [--show-start S] [--stream-reported]
//       The song as above (always --real-time), then the drain sound: it starts exactly once,
//       at the show's 143 s (or S) after the show's start (-2 s to +15 s): the moment the
//       program gave, S seconds into the recording (--show-start: its window appearing), else
//       where the song is found to start (which a starved stream can move),
//       the song is heard until then, and the drain sound is followed from its own start
//       for S seconds (default 8) with no restart.
//   --stream-reported: the stream is another's (Wine's player, which starves on a busy
//       machine): how well the recording follows the sounds (followed length, correlation,
//       level, gaps, jumps, silences) is listed, not judged. What the program asked for is
//       still judged: the right sound, from its start, never started over, the drain sound
//       once, in its time and in the song's place.
//   audio_check silent RECORDING
//       Nothing but silence.
// RECORDING is raw signed 16-bit little-endian stereo at 44100 Hz (SDL's disk driver, parec),
// or at the MP3's own format.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "audio_match.h"

namespace {

constexpr double kMinCorrelation = 0.999;
constexpr double kMaxLevelDb = 0.1;
constexpr double kMaxSilentMs = 20;
// Load only ever makes the drain sound late: early means it was cued before its time.
constexpr double kDrainEarly = 2;
// A fault cues it at another of the show's moments (the second bath at 92.6 s, the drain's
// end at 208 s: 50 s or more away) or never; a busy machine delays it by a slow frame and a
// slow start of the player, seconds at most.
constexpr double kDrainLate = 15;
// Long enough to be unique in a show's recording, short enough to fit between restarts.
constexpr double kProbeSeconds = 0.1;

struct Options {
    std::vector<std::string> files;
    double within = -1;
    double seconds = 10;
    double after = 8;
    double drainAt = 143;  // the show's time when the bath starts to drain
    double showStart = -1;  // the show's start in the recording, as the program gave it
    bool realTime = false;
    bool streamReported = false;
};

int failures = 0;

void figure(const char* name, double value, int decimals = 3)
{
    std::printf("%s %.*f\n", name, decimals, value);
}

void fail(const std::string& why)
{
    std::printf("FAIL %s\n", why.c_str());
    ++failures;
}

double ms(const Sound& sound, size_t frames)
{
    return 1000.0 * sound.seconds(frames);
}

int usage()
{
    std::fprintf(stderr,
                 "usage: audio_check song SONG.mp3 RECORDING [--within S] [--seconds N] [--real-time]\n"
                 "                        [--stream-reported]\n"
                 "       audio_check drain SONG.mp3 DRAIN.mp3 RECORDING [--within S] [--seconds N] [--after S]\n"
                 "                         [--drain-at S] [--show-start S] [--stream-reported]\n"
                 "       audio_check silent RECORDING\n");
    return 2;
}

bool load(const Options& options, size_t mp3s, std::vector<Sound>& refs, Sound& recording)
{
    std::string error;
    refs.resize(mp3s);
    for (size_t i = 0; i < mp3s; ++i) {
        if (!decodeMp3(options.files[i], refs[i], error)) {
            std::fprintf(stderr, "audio_check: %s\n", error.c_str());
            return false;
        }
        if (i > 0 && (refs[i].rate != refs[0].rate || refs[i].channels != refs[0].channels)) {
            std::fprintf(stderr, "audio_check: the MP3s differ in format\n");
            return false;
        }
    }
    const long rate = mp3s > 0 ? refs[0].rate : 44100;
    const int channels = mp3s > 0 ? refs[0].channels : 2;
    if (!readRaw(options.files[mp3s], rate, channels, recording, error)) {
        std::fprintf(stderr, "audio_check: %s\n", error.c_str());
        return false;
    }
    figure("recording_s", recording.seconds(recording.frames()));
    return true;
}

// Where the reference starts in recording[from, to), found by its first sound; should that
// moment be garbled, by a later moment (up to `laterThan` seconds in). Empty if nowhere.
std::vector<size_t> findStarts(const Sound& recording, size_t from, size_t to, const Sound& ref,
                               double laterThan = 2)
{
    const size_t first = firstSound(ref, 0);
    std::vector<size_t> starts;
    for (double later = 0; later < laterThan && starts.empty(); later += 0.25) {
        const size_t probe = first + ref.frameAt(later);
        for (const Match& match : findAll(recording, from, to + probe, ref, probe, ref.frameAt(kProbeSeconds), 0.95))
            if (match.frame >= probe)
                starts.push_back(match.frame - probe);
        if (!starts.empty() && later > 0)
            figure("found_by_moment_s", later);
    }
    return starts;
}

void reportFollow(const char* prefix, const Sound& ref, const Follow& f)
{
    const std::string p = prefix;
    figure((p + "followed_s").c_str(), ref.seconds(f.recordingEnd - f.recordingStart));
    figure((p + "correlation").c_str(), f.correlation(), 6);
    figure((p + "level_db").c_str(), f.levelDb());
    figure((p + "gaps").c_str(), static_cast<double>(f.gaps.size()), 0);
    for (const Gap& gap : f.gaps)
        std::printf("%sgap at_s %.3f ms %.1f %s\n", prefix, ref.seconds(gap.frame - f.recordingStart),
                    ms(ref, gap.frames), gap.silent ? "silent" : "garbled");
    figure((p + "gaps_total_ms").c_str(), ms(ref, f.gapFrames()), 1);
    figure((p + "longest_gap_ms").c_str(), ms(ref, f.longestGap()), 1);
    figure((p + "jumps").c_str(), static_cast<double>(f.jumps.size()), 0);
    for (const Jump& jump : f.jumps)
        std::printf("%sjump at_s %.3f by_ms %.1f%s\n", prefix, ref.seconds(jump.frame - f.recordingStart),
                    1000.0 * static_cast<double>(jump.by) / static_cast<double>(ref.rate),
                    jump.restart ? " restart" : "");
    figure((p + "restarts").c_str(), f.restarts(), 0);
    if (f.lost)
        figure((p + "lost_at_s").c_str(), ref.seconds(f.recordingEnd - f.recordingStart));
}

// The figures every followed stretch must meet; of another's stream, only that it never
// started over.
void judgeFollow(const char* what, const Sound& ref, const Follow& f, double seconds, bool realTime,
                 bool streamReported = false)
{
    if (f.restarts() > 0)
        fail(std::string(what) + ": started over " + std::to_string(f.restarts()) + " times");
    if (streamReported)
        return;
    const double heard = ref.seconds(f.referenceEnd - f.referenceStart);
    if (heard + 0.05 < seconds)
        fail(std::string(what) + ": followed only " + std::to_string(heard) + " s of it");
    if (f.correlation() < kMinCorrelation)
        fail(std::string(what) + ": correlation " + std::to_string(f.correlation()));
    if (std::fabs(f.levelDb()) > kMaxLevelDb)
        fail(std::string(what) + ": level " + std::to_string(f.levelDb()) + " dB");
    if (!realTime && !f.jumps.empty())
        fail(std::string(what) + ": " + std::to_string(f.jumps.size()) + " jumps");
    if (!realTime && ms(ref, f.longestGap()) > kMaxSilentMs)
        fail(std::string(what) + ": a silent run of " + std::to_string(ms(ref, f.longestGap())) + " ms");
}

// The song's start: returns false when it is not there, a failure unless `mayBeUnheard`.
bool songStart(const Sound& recording, const Sound& song, const Options& options, size_t& start,
               bool mayBeUnheard = false)
{
    const double within = options.within >= 0 ? options.within : 60;
    // Another's starved stream may garble the song's first seconds: any moment of those
    // followed finds its start.
    const double laterThan = options.streamReported ? std::max(2.0, options.seconds) : 2;
    const std::vector<size_t> starts =
        findStarts(recording, 0, recording.frameAt(within) + song.frameAt(0.2), song, laterThan);
    if (starts.empty()) {
        const std::string why = "the song's start is not in the recording's first " + std::to_string(within) + " s";
        if (mayBeUnheard)
            std::printf("song_unheard %s\n", why.c_str());
        else
            fail(why);
        return false;
    }
    start = starts.front();
    figure("song_start_s", recording.seconds(start));
    figure("offset_frames", static_cast<double>(start), 0);
    figure("offset_ms", ms(song, start), 1);
    if (options.within >= 0 && recording.seconds(start) > options.within)
        fail("the song starts " + std::to_string(recording.seconds(start)) + " s into the recording");
    return true;
}

int songMode(const Options& options)
{
    if (options.files.size() != 2)
        return usage();
    std::vector<Sound> refs;
    Sound recording;
    if (!load(options, 1, refs, recording))
        return 2;
    const Sound& song = refs[0];
    size_t start = 0;
    if (songStart(recording, song, options, start)) {
        const Follow f = follow(recording, start, song, 0, song.frameAt(options.seconds));
        reportFollow("song_", song, f);
        judgeFollow("the song", song, f, options.seconds, options.realTime, options.streamReported);
    }
    std::printf("%s\n", failures == 0 ? "PASS" : "FAILED");
    return failures == 0 ? 0 : 1;
}

// Another's stream garbled the song past finding, and its player's own status is what says
// the song played: the drain sound must still start once, after sound, and play on.
int drainAfterUnheardSong(const Sound& recording, const Sound& drain, const Options& options)
{
    const std::vector<size_t> starts = findStarts(recording, 0, recording.frames(), drain);
    figure("drain_starts", static_cast<double>(starts.size()), 0);
    if (starts.size() != 1) {
        fail(starts.empty() ? "the drain sound never starts"
                            : "the drain sound starts " + std::to_string(starts.size()) + " times");
    } else {
        const size_t at = starts.front();
        figure("drain_start_in_recording_s", recording.seconds(at));
        if (firstSound(recording, 0) >= at)
            fail("nothing was heard before the drain sound");
        const Follow after = follow(recording, at, drain, 0, drain.frameAt(options.after));
        reportFollow("drain_", drain, after);
        judgeFollow("the drain sound", drain, after, options.after, true, true);
    }
    std::printf("%s\n", failures == 0 ? "PASS" : "FAILED");
    return failures == 0 ? 0 : 1;
}

int drainMode(const Options& options)
{
    if (options.files.size() != 3)
        return usage();
    std::vector<Sound> refs;
    Sound recording;
    if (!load(options, 2, refs, recording))
        return 2;
    const Sound& song = refs[0];
    const Sound& drain = refs[1];
    size_t start = 0;
    if (!songStart(recording, song, options, start, options.streamReported)) {
        if (options.streamReported)
            return drainAfterUnheardSong(recording, drain, options);
        std::printf("FAILED\n");
        return 1;
    }
    // The first seconds, judged as in the song's own test.
    const Follow first = follow(recording, start, song, 0, song.frameAt(options.seconds));
    reportFollow("song_", song, first);
    judgeFollow("the song", song, first, options.seconds, true, options.streamReported);

    const std::vector<size_t> starts = findStarts(recording, start, recording.frames(), drain);
    figure("drain_starts", static_cast<double>(starts.size()), 0);
    for (size_t at : starts)
        std::printf("drain_start at_s %.3f\n", recording.seconds(at - std::min(at, start)));
    if (starts.size() != 1) {
        fail(starts.empty() ? "the drain sound never starts"
                            : "the drain sound starts " + std::to_string(starts.size()) + " times");
        if (starts.empty()) {
            // What the song did instead: heard to where?
            const Follow whole = follow(recording, start, song, 0, song.frames());
            figure("song_heard_until_s", recording.seconds(whole.recordingEnd - start));
            figure("song_gaps_total_ms_until_then", ms(song, whole.gapFrames()), 1);
            std::printf("FAILED\n");
            return 1;
        }
    }
    const size_t drainStart = starts.front();
    // The song up to the drain: heard all along, its gaps pushing the drain later.
    Follow before = follow(recording, start, song, 0, song.frames(), drainStart);
    size_t until = std::min(before.recordingEnd, drainStart);
    // Silence that runs into the drain sound is the change-over, not a gap in the song.
    if (!before.gaps.empty() && before.gaps.back().silent &&
        before.gaps.back().frame + before.gaps.back().frames + song.frameAt(0.05) >= drainStart) {
        until = before.gaps.back().frame;
        before.gaps.pop_back();
    }
    figure("song_heard_until_s", recording.seconds(until - start));
    figure("song_gaps_before_drain", static_cast<double>(before.gaps.size()), 0);
    for (const Gap& gap : before.gaps)
        std::printf("song_gap_before_drain at_s %.3f ms %.1f %s\n", song.seconds(gap.frame - start),
                    ms(song, gap.frames), gap.silent ? "silent" : "garbled");
    figure("song_gaps_before_drain_ms", ms(song, before.gapFrames()), 1);
    figure("song_jumps_before_drain", static_cast<double>(before.jumps.size()), 0);
    figure("song_restarts_before_drain", before.restarts(), 0);
    if (before.restarts() > 0)
        fail("the song started over before the drain");
    // The recording runs on the wall clock, as the show does: gaps delay the song, not the
    // moment the drain sound is asked for. Timed from the program's own moment where it gave
    // one: a stream garbled from its start lets the song be found late, which would make the
    // drain look early.
    figure("drain_after_song_start_s", recording.seconds(drainStart - start));
    const double at = options.showStart >= 0 ? recording.seconds(drainStart) - options.showStart
                                             : recording.seconds(drainStart - start);
    if (options.showStart >= 0)
        figure("show_start_in_recording_s", options.showStart);
    figure("song_position_at_drain_s", song.seconds(before.referenceEnd));
    figure("drain_start_s", at);
    figure("drain_start_late_s", at - options.drainAt);
    figure("switch_silence_ms", ms(song, drainStart - until), 1);
    if (at < options.drainAt - kDrainEarly || at > options.drainAt + kDrainLate)
        fail("the drain sound starts at " + std::to_string(at) + " s, not at about " +
             std::to_string(options.drainAt) + " s");
    // A stream starved on a loaded machine can garble the song past following; it has only
    // stopped where the recording falls silent.
    const double silentBefore = recording.seconds(longestSilence(recording, until, drainStart));
    figure("silence_before_drain_s", silentBefore);
    if (silentBefore > 2 && !options.streamReported)
        fail("the song stops " + std::to_string(silentBefore) + " s before the drain");

    const Follow after = follow(recording, drainStart, drain, 0, drain.frameAt(options.after));
    reportFollow("drain_", drain, after);
    judgeFollow("the drain sound", drain, after, options.after, true, options.streamReported);
    std::printf("%s\n", failures == 0 ? "PASS" : "FAILED");
    return failures == 0 ? 0 : 1;
}

int silentMode(const Options& options)
{
    if (options.files.size() != 1)
        return usage();
    std::vector<Sound> none;
    Sound recording;
    if (!load(options, 0, none, recording))
        return 2;
    const size_t first = firstSound(recording, 0);
    int peak = 0;
    for (int16_t s : recording.samples)
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    figure("peak", peak, 0);
    if (first < recording.frames()) {
        figure("first_sound_s", recording.seconds(first));
        fail("sound in the recording");
    }
    std::printf("%s\n", failures == 0 ? "PASS" : "FAILED");
    return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return usage();
    Options options;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--within" && hasValue)
            options.within = std::atof(argv[++i]);
        else if (arg == "--seconds" && hasValue)
            options.seconds = std::atof(argv[++i]);
        else if (arg == "--after" && hasValue)
            options.after = std::atof(argv[++i]);
        else if (arg == "--drain-at" && hasValue)
            options.drainAt = std::atof(argv[++i]);
        else if (arg == "--show-start" && hasValue)
            options.showStart = std::atof(argv[++i]);
        else if (arg == "--real-time")
            options.realTime = true;
        else if (arg == "--stream-reported")
            options.streamReported = true;
        else if (arg.rfind("--", 0) == 0)
            return usage();
        else
            options.files.push_back(arg);
    }
    const std::string mode = argv[1];
    if (mode == "song")
        return songMode(options);
    if (mode == "drain")
        return drainMode(options);
    if (mode == "silent")
        return silentMode(options);
    return usage();
}
