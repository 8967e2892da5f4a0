// Finding a decoded sound in a recording: offset, level, correlation, gaps and jumps.
#include "audio_match.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>

#include <mpg123.h>

namespace {

using Complex = std::complex<double>;

// Frames per step when following; also the resolution of the gaps' positions.
constexpr size_t kBlock = 1024;
// A block this close to the reference is the reference (a dropout or a jump scores far lower).
constexpr double kBlockMatch = 0.98;
// Shorter silent runs are not told apart from the music's own quiet edges.
constexpr size_t kMinGapMs = 5;
// The shortest piece of a stuttering recording that is placed in the reference.
constexpr size_t kMinProbe = 256;
// ... and, once, this far.
constexpr size_t kFarSearchMs = 4000;
// A jump back to within this much of the beginning is a start from the beginning.
constexpr size_t kRestartMs = 20;
// The resolution with which a jump is placed.
constexpr size_t kStep = 16;
// Sound that is not the reference, skipped in these steps up to this much before giving up.
constexpr size_t kGarbleStep = 128;
constexpr size_t kMaxGarbled = 44100;
// How far from the expected place the reference is looked for after a mismatch.
constexpr size_t kSearchMs = 500;
// More jumps than this, and the recording is not following the reference at all (a starved
// stream on a busy machine jumps a few times a second).
constexpr size_t kMaxJumps = 500;

bool silentFrame(const Sound& sound, size_t frame)
{
    const int16_t* s = &sound.samples[frame * static_cast<size_t>(sound.channels)];
    for (int c = 0; c < sound.channels; ++c)
        if (std::abs(s[c]) > kSilentLevel)
            return false;
    return true;
}

bool silentSpan(const Sound& sound, size_t from, size_t frames)
{
    for (size_t f = from; f < from + frames; ++f)
        if (!silentFrame(sound, f))
            return false;
    return true;
}

size_t silentRun(const Sound& sound, size_t from)
{
    size_t f = from;
    while (f < sound.frames() && silentFrame(sound, f))
        ++f;
    return f - from;
}

// Frames from `from` up to the next silent run of `minGap` frames (a dropout), at most `most`.
size_t soundPiece(const Sound& sound, size_t from, size_t most, size_t minGap)
{
    size_t quiet = 0;
    size_t f = from;
    for (; f < sound.frames() && f - from < most; ++f) {
        quiet = silentFrame(sound, f) ? quiet + 1 : 0;
        if (quiet >= minGap)
            return f + 1 - quiet - from;
    }
    return f - from;
}

struct Sums {
    double dot = 0;
    double a = 0;
    double b = 0;
};

Sums sums(const Sound& a, size_t aFrom, const Sound& b, size_t bFrom, size_t frames)
{
    Sums s;
    const size_t n = frames * static_cast<size_t>(a.channels);
    const int16_t* x = &a.samples[aFrom * static_cast<size_t>(a.channels)];
    const int16_t* y = &b.samples[bFrom * static_cast<size_t>(b.channels)];
    for (size_t i = 0; i < n; ++i) {
        s.dot += static_cast<double>(x[i]) * y[i];
        s.a += static_cast<double>(x[i]) * x[i];
        s.b += static_cast<double>(y[i]) * y[i];
    }
    return s;
}

double normalised(const Sums& s)
{
    if (s.a == 0 || s.b == 0)
        return 0;
    return s.dot / std::sqrt(s.a * s.b);
}

// The same sound: closely correlated, or (in the quietest passages, where one step of
// rounding weighs on the correlation) no further apart than a couple of steps.
bool sameSound(const Sound& a, size_t aFrom, const Sound& b, size_t bFrom, size_t frames)
{
    const Sums s = sums(a, aFrom, b, bFrom, frames);
    if (normalised(s) >= kBlockMatch)
        return true;
    const double difference = s.a + s.b - 2 * s.dot;
    return difference <= 4.0 * static_cast<double>(frames * static_cast<size_t>(a.channels));
}

// In-place iterative radix-2 FFT; inverse without the 1/n scale.
void fft(std::vector<Complex>& data, bool inverse)
{
    const size_t n = data.size();
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap(data[i], data[j]);
    }
    for (size_t length = 2; length <= n; length <<= 1) {
        const double angle = 2 * M_PI / static_cast<double>(length) * (inverse ? 1 : -1);
        const Complex step(std::cos(angle), std::sin(angle));
        for (size_t i = 0; i < n; i += length) {
            Complex w(1);
            for (size_t k = 0; k < length / 2; ++k) {
                const Complex u = data[i + k];
                const Complex v = data[i + k + length / 2] * w;
                data[i + k] = u + v;
                data[i + k + length / 2] = u - v;
                w *= step;
            }
        }
    }
}

std::vector<double> mono(const Sound& sound, size_t from, size_t frames)
{
    std::vector<double> out(frames);
    for (size_t f = 0; f < frames; ++f) {
        double sum = 0;
        for (int c = 0; c < sound.channels; ++c)
            sum += sound.samples[(from + f) * static_cast<size_t>(sound.channels) + static_cast<size_t>(c)];
        out[f] = sum;
    }
    return out;
}

// The reference position near `expected` that the recording at `at` follows best.
bool findNear(const Sound& recording, size_t at, const Sound& ref, size_t expected, size_t& found,
              size_t reachMs = kSearchMs)
{
    // The probe stops at the next dropout: a starved stream plays in short pieces.
    const size_t probe = soundPiece(recording, at, 2 * kBlock, ref.frameAt(kMinGapMs / 1000.0));
    if (probe < kMinProbe)
        return false;
    const size_t reach = ref.frameAt(static_cast<double>(reachMs) / 1000.0);
    const size_t from = expected > reach ? expected - reach : 0;
    const size_t to = std::min(expected + reach, ref.frames() > probe ? ref.frames() - probe : 0);
    if (to <= from || silentSpan(recording, at, probe))
        return false;
    // The reference searched for the recording's probe.
    const std::vector<Match> matches = findAll(ref, from, to + probe, recording, at, probe, kBlockMatch);
    double best = 0;
    for (const Match& match : matches) {
        if (match.correlation > best) {
            best = match.correlation;
            found = match.frame;
        }
    }
    return best > 0;
}

}  // namespace

bool decodeMp3(const std::string& path, Sound& sound, std::string& error)
{
    sound = Sound{};
    int code = MPG123_OK;
    mpg123_handle* handle = mpg123_new(nullptr, &code);
    if (handle == nullptr) {
        error = "no decoder";
        return false;
    }
    mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    mpg123_format_none(handle);
    const long* rates = nullptr;
    size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    for (size_t i = 0; i < rateCount; ++i)
        mpg123_format(handle, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    if (mpg123_open(handle, path.c_str()) != MPG123_OK) {
        error = "cannot open " + path;
        mpg123_delete(handle);
        return false;
    }
    std::vector<int16_t> buffer(16384);
    for (;;) {
        size_t bytes = 0;
        const int result = mpg123_read(handle, reinterpret_cast<unsigned char*>(buffer.data()),
                                       buffer.size() * sizeof(int16_t), &bytes);
        if (result == MPG123_NEW_FORMAT) {
            long rate = 0;
            int channels = 0;
            int encoding = 0;
            mpg123_getformat(handle, &rate, &channels, &encoding);
            if (sound.rate != 0 && (rate != sound.rate || channels != sound.channels)) {
                error = path + ": the format changes inside the file";
                break;
            }
            sound.rate = rate;
            sound.channels = channels;
        }
        sound.samples.insert(sound.samples.end(), buffer.begin(), buffer.begin() + static_cast<long>(bytes / 2));
        if (result == MPG123_DONE)
            break;
        if (result != MPG123_OK && result != MPG123_NEW_FORMAT) {
            error = path + ": " + mpg123_strerror(handle);
            break;
        }
    }
    mpg123_close(handle);
    mpg123_delete(handle);
    if (!error.empty())
        return false;
    if (sound.frames() == 0) {
        error = path + ": no sound decoded";
        return false;
    }
    return true;
}

bool readRaw(const std::string& path, long rate, int channels, Sound& sound, std::string& error)
{
    sound = Sound{};
    sound.rate = rate;
    sound.channels = channels;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        error = "cannot read " + path;
        return false;
    }
    unsigned char buffer[65536];
    std::vector<unsigned char> bytes;
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + got);
    std::fclose(file);
    const size_t frameBytes = 2 * static_cast<size_t>(channels);
    sound.samples.resize(bytes.size() / frameBytes * static_cast<size_t>(channels));
    for (size_t i = 0; i < sound.samples.size(); ++i)
        sound.samples[i] = static_cast<int16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    return true;
}

size_t firstSound(const Sound& sound, size_t from)
{
    for (size_t f = from; f < sound.frames(); ++f)
        if (!silentFrame(sound, f))
            return f;
    return sound.frames();
}

size_t longestSilence(const Sound& sound, size_t from, size_t to)
{
    size_t longest = 0;
    size_t run = 0;
    for (size_t f = from; f < std::min(to, sound.frames()); ++f) {
        run = silentFrame(sound, f) ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

double correlation(const Sound& a, size_t aFrom, const Sound& b, size_t bFrom, size_t frames)
{
    return normalised(sums(a, aFrom, b, bFrom, frames));
}

std::vector<Match> findAll(const Sound& recording, size_t from, size_t to, const Sound& ref,
                           size_t probeFrom, size_t probeFrames, double threshold)
{
    std::vector<Match> found;
    to = std::min(to, recording.frames());
    if (probeFrom + probeFrames > ref.frames() || from + probeFrames > to)
        return found;
    const std::vector<double> probe = mono(ref, probeFrom, probeFrames);
    const std::vector<double> signal = mono(recording, from, to - from);
    double probeEnergy = 0;
    for (double v : probe)
        probeEnergy += v * v;
    if (probeEnergy == 0)
        return found;
    // Running energy of the recording, for the correlation's normalisation.
    std::vector<double> energy(signal.size() + 1, 0.0);
    for (size_t i = 0; i < signal.size(); ++i)
        energy[i + 1] = energy[i] + signal[i] * signal[i];

    // Overlap-save: each block of `size` gives size - probe + 1 valid lags.
    size_t size = 1;
    while (size < 4 * probeFrames)
        size <<= 1;
    size = std::max<size_t>(size, 1 << 16);
    const size_t hop = size - probeFrames + 1;
    std::vector<Complex> kernel(size);
    for (size_t i = 0; i < probeFrames; ++i)
        kernel[i] = probe[i];
    fft(kernel, false);
    for (Complex& k : kernel)
        k = std::conj(k);
    const size_t lags = signal.size() - probeFrames + 1;
    std::vector<double> monoScore(lags);
    std::vector<Complex> block(size);
    for (size_t start = 0; start < lags; start += hop) {
        for (size_t i = 0; i < size; ++i)
            block[i] = start + i < signal.size() ? signal[start + i] : 0.0;
        fft(block, false);
        for (size_t i = 0; i < size; ++i)
            block[i] *= kernel[i];
        fft(block, true);
        for (size_t k = 0; k < hop && start + k < lags; ++k) {
            const double window = energy[start + k + probeFrames] - energy[start + k];
            const double dot = block[k].real() / static_cast<double>(size);
            monoScore[start + k] = window > 0 ? dot / std::sqrt(window * probeEnergy) : 0.0;
        }
    }
    // Candidates from the mixed-down score; the verdict from all channels. The mix-down
    // scores a little lower only where the channels differ, so look a bit below.
    const double candidate = threshold - 0.05;
    for (size_t k = 0; k < lags; ++k) {
        if (monoScore[k] < candidate)
            continue;
        if ((k > 0 && monoScore[k - 1] > monoScore[k]) || (k + 1 < lags && monoScore[k + 1] >= monoScore[k]))
            continue;
        const double score = correlation(recording, from + k, ref, probeFrom, probeFrames);
        if (score < threshold)
            continue;
        if (!found.empty() && from + k - found.back().frame < probeFrames) {
            if (score > found.back().correlation)
                found.back() = Match{from + k, score};
            continue;
        }
        found.push_back(Match{from + k, score});
    }
    return found;
}

double Follow::correlation() const
{
    return normalised(Sums{dot, recordingEnergy, referenceEnergy});
}

double Follow::levelDb() const
{
    if (recordingEnergy == 0 || referenceEnergy == 0)
        return -999;
    return 10 * std::log10(recordingEnergy / referenceEnergy);
}

size_t Follow::gapFrames() const
{
    size_t total = 0;
    for (const Gap& gap : gaps)
        total += gap.frames;
    return total;
}

size_t Follow::longestGap() const
{
    size_t longest = 0;
    for (const Gap& gap : gaps)
        longest = std::max(longest, gap.frames);
    return longest;
}

int Follow::restarts() const
{
    int count = 0;
    for (const Jump& jump : jumps)
        count += jump.restart ? 1 : 0;
    return count;
}

Follow follow(const Sound& whole, size_t recordingStart, const Sound& ref, size_t referenceStart,
              size_t frames, size_t recordingEnd)
{
    // The part of the recording to follow, as a recording of its own.
    Sound recording;
    recording.rate = whole.rate;
    recording.channels = whole.channels;
    const size_t end = std::min(whole.frames(), recordingEnd);
    recording.samples.assign(whole.samples.begin(),
                             whole.samples.begin() + static_cast<long>(end * static_cast<size_t>(whole.channels)));

    Follow result;
    result.recordingStart = recordingStart;
    result.referenceStart = referenceStart;
    const size_t minGap = ref.frameAt(kMinGapMs / 1000.0);
    const size_t refLimit = std::min(ref.frames(), referenceStart + frames);
    size_t rp = recordingStart;
    size_t fp = referenceStart;
    // A block's figures count once the blocks on both sides of it held too: the edges of a
    // gap or a jump, partly garbled, stay out of the correlation and the level.
    Sums pending;
    size_t pendingFrames = 0;
    const auto take = [&](size_t n) {
        const Sums s = sums(recording, rp, ref, fp, n);
        result.dot += pending.dot;
        result.recordingEnergy += pending.a;
        result.referenceEnergy += pending.b;
        result.comparedFrames += pendingFrames;
        pending = s;
        pendingFrames = n;
        rp += n;
        fp += n;
    };
    const auto edge = [&](size_t n) {
        pending = Sums{};
        pendingFrames = 0;
        rp += n;
        fp += n;
    };
    while (rp + kBlock <= recording.frames() && fp + kBlock <= refLimit) {
        if (sameSound(recording, rp, ref, fp, kBlock)) {
            take(kBlock);
            continue;
        }
        // A dropout: the recording falls silent where the reference goes on.
        size_t quiet = kBlock;
        for (size_t k = 0; k < kBlock; ++k) {
            if (rp + k + minGap <= recording.frames() && silentSpan(recording, rp + k, minGap) &&
                !silentSpan(ref, fp + k, std::min(minGap, refLimit - fp - k))) {
                quiet = k;
                break;
            }
        }
        if (quiet < kBlock) {
            edge(quiet);
            const size_t run = silentRun(recording, rp);
            result.gaps.push_back(Gap{rp, run, true});
            rp += run;
            // A stream that starved goes on where it stopped.
            const size_t piece = soundPiece(recording, rp, kBlock, minGap);
            if (piece >= kMinProbe && fp + piece <= refLimit && sameSound(recording, rp, ref, fp, piece)) {
                edge(piece);
                continue;
            }
        } else {
            // Up to where the recording leaves the reference.
            size_t k = 0;
            while (k + kStep <= kBlock && sameSound(recording, rp + k, ref, fp + k, kStep))
                k += kStep;
            edge(k);
        }
        // Placed again: right here, or past a garbled stretch (sound that is not the
        // reference: a stream dropping or repeating a piece).
        size_t expected = fp;
        size_t found = 0;
        size_t skip = 0;
        bool placed = false;
        while (!placed && skip <= kMaxGarbled && rp + skip + 2 * kBlock <= recording.frames()) {
            placed = findNear(recording, rp + skip, ref, expected + skip, found);
            // A player that falls far behind may drop a long piece to catch up.
            if (!placed && skip == 0)
                placed = findNear(recording, rp, ref, expected, found, kFarSearchMs);
            // Nowhere near: it may have started over (the beginning is beyond the near search).
            const bool beginningFar = expected + skip > referenceStart + ref.frameAt(kSearchMs / 1000.0);
            if (!placed && skip <= kStep && beginningFar) {
                const size_t early = std::min(refLimit, referenceStart + ref.frameAt(kSearchMs / 1000.0));
                const std::vector<Match> starts =
                    findAll(ref, referenceStart, early + 2 * kBlock, recording, rp + skip, 2 * kBlock, kBlockMatch);
                placed = !starts.empty();
                if (placed)
                    found = starts.front().frame;
            }
            // Where it holds for a whole block (or piece): the probe may still start inside the
            // stretch.
            const size_t hold = soundPiece(recording, rp + skip, kBlock, minGap);
            placed = placed && hold >= kMinProbe && found + hold <= ref.frames() &&
                     sameSound(recording, rp + skip, ref, found, hold);
            // Steps that grow with the stretch: a long one is placed to an eighth of its length.
            if (!placed)
                skip += skip < kStep ? kStep : std::max(kGarbleStep, skip / 8);
        }
        if (!placed) {
            result.lost = rp + kMaxGarbled + 2 * kBlock <= recording.frames();
            break;
        }
        if (skip > kStep)
            result.gaps.push_back(Gap{rp, skip, false});
        rp += skip;
        expected += skip;
        if (found + 8 < expected || found > expected + 8) {
            // Back to the very beginning, from further on: started over (a stream repeating a
            // few milliseconds as it catches up is not).
            const size_t beginning = ref.frameAt(kRestartMs / 1000.0);
            const bool restart = found < referenceStart + beginning && expected > found + beginning;
            result.jumps.push_back(Jump{rp, static_cast<long long>(found) - static_cast<long long>(expected), restart});
            if (result.jumps.size() > kMaxJumps) {
                result.lost = true;
                break;
            }
        }
        fp = found;
        if (fp + kBlock > refLimit)
            break;
        edge(kBlock);
    }
    // The last part block.
    const size_t rest = refLimit > fp ? refLimit - fp : 0;
    if (!result.lost && rest > 0 && rest < kBlock && rp + rest <= recording.frames() &&
        sameSound(recording, rp, ref, fp, rest))
        take(rest);
    take(0);
    result.recordingEnd = rp;
    result.referenceEnd = fp;
    return result;
}
