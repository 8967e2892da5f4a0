#include "platform/sdl/sound_player.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>

#include <SDL.h>

#include "platform/sdl/alsa_quiet.h"
#include "platform/sdl/installed_music.h"
#include "platform/sdl/mp3_stream.h"
#include "platform/sound_channel.h"

namespace {

// Decoded sound kept queued ahead of the device; a sound starts with this much queued, so a
// busy moment right after the start cannot starve it.
constexpr uint32_t kQueueAheadMs = 250;
// The device's own buffer: 93 ms at 44.1 kHz, room for a loaded machine's late wake-ups.
constexpr Uint16 kDeviceFrames = 4096;
constexpr auto kPumpInterval = std::chrono::milliseconds(10);
constexpr size_t kDecodeSamples = 8192;
// Decode steps per wake-up, so one busy file cannot hold up the next request.
constexpr int kStepsPerWake = 16;

// What the callers ask for; guarded by Player::mutex.
struct Request {
    uint32_t generation = 0;  // changes with every sound started
    char file[kMediaNameSize] = {};
};

// What the worker is doing; touched by the worker thread alone.
struct Track {
    // Back to nothing played, the stream and the device closed.
    void clear(uint32_t newGeneration);

    uint32_t generation = 0;
    bool playing = false;
    bool ended = false;
    bool failed = false;
    bool noDevice = false;  // failed because no sound device would open
    bool deviceLost = false;  // failed because the device went away while it played
    const char* why = "";   // why it failed, when it was not the device
    Mp3Stream stream;
    SDL_AudioDeviceID device = 0;
    bool deviceStarted = false;
    long deviceRate = 0;
    int deviceChannels = 0;
    uint64_t framesDecoded = 0;
};

void stopWorker();

void Track::clear(uint32_t newGeneration)
{
    if (device != 0)
        SDL_CloseAudioDevice(device);
    stream.close();
    generation = newGeneration;
    playing = false;
    ended = false;
    failed = false;
    noDevice = false;
    deviceLost = false;
    why = "";
    device = 0;
    deviceStarted = false;
    deviceRate = 0;
    deviceChannels = 0;
    framesDecoded = 0;
}

struct Player {
    std::mutex mutex;
    std::condition_variable wake;
    SoundChannel channel;  // the show's cues, on the caller's side
    Request request;
    SoundStatus status;
    bool stopping = false;
    bool running = false;
    std::thread worker;
    MediaNotices notices;

    // Worker-only state.
    Track track;
    bool audioTried = false;
    bool audioReady = false;
    int16_t decodeBuffer[kDecodeSamples] = {};

    // A thread still running at exit would end the process with std::terminate.
    ~Player() { stopWorker(); }
};

// One for the process: SDL's audio subsystem and the sound device are the process's own, and
// the free functions of sound_player.h (called from the platform, with nothing to hand over)
// reach it here. Its destructor stops the thread at exit.
Player player;

void closeDevice(Track& track)
{
    if (track.device != 0)
        SDL_CloseAudioDevice(track.device);
    track.device = 0;
    track.deviceRate = 0;
    track.deviceChannels = 0;
}

void stopTrack(Track& track)
{
    closeDevice(track);
    track.stream.close();
    track.playing = false;
}

bool ensureAudio()
{
    if (!player.audioTried) {
        player.audioTried = true;
        silenceAlsaErrors();
        player.audioReady = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    }
    return player.audioReady;
}

bool openDevice(Track& track)
{
    closeDevice(track);
    if (!ensureAudio())
        return false;
    SDL_AudioSpec want;
    SDL_zero(want);
    want.freq = static_cast<int>(track.stream.rate());
    want.format = AUDIO_S16SYS;
    want.channels = static_cast<Uint8>(track.stream.channels());
    want.samples = kDeviceFrames;
    SDL_AudioSpec have;
    // No changes allowed: SDL converts to whatever the device really takes. It opens paused,
    // and is started once the first stretch of sound is queued.
    track.device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (track.device == 0)
        return false;
    track.deviceRate = track.stream.rate();
    track.deviceChannels = track.stream.channels();
    track.deviceStarted = false;
    return true;
}

uint32_t queuedMs(const Track& track)
{
    const uint32_t bytesPerMs =
        static_cast<uint32_t>(track.deviceRate * track.deviceChannels * 2 / 1000);
    return bytesPerMs == 0 ? 0 : SDL_GetQueuedAudioSize(track.device) / bytesPerMs;
}

// Keeps the device fed a little ahead; notices the end of the file and of the sound.
void pump(Track& track)
{
    // A device pulled out (a USB headset, a PulseAudio sink removed) stops taking sound: SDL
    // marks it stopped and would go on draining the queue in silence.
    if (track.device != 0 && SDL_GetAudioDeviceStatus(track.device) == SDL_AUDIO_STOPPED) {
        track.failed = true;
        track.deviceLost = true;
        stopTrack(track);
        return;
    }
    for (int step = 0; step < kStepsPerWake; ++step) {
        if (track.device != 0 && queuedMs(track) >= kQueueAheadMs)
            break;
        if (track.stream.finished() || track.stream.failed())
            break;
        const size_t samples = track.stream.read(player.decodeBuffer, kDecodeSamples);
        if (samples == 0)
            continue;
        // The stream keeps one format (it ends where the file changes it).
        if (track.device == 0) {
            if (!openDevice(track)) {
                track.failed = true;
                track.noDevice = true;
                stopTrack(track);
                return;
            }
        }
        track.framesDecoded += samples / static_cast<size_t>(track.stream.channels());
        SDL_QueueAudio(track.device, player.decodeBuffer, static_cast<Uint32>(samples * sizeof(int16_t)));
    }
    if (track.stream.failed() && track.framesDecoded == 0) {
        track.failed = true;
        track.why = kNotPlayableMp3;
        stopTrack(track);
        return;
    }
    const bool decoded = track.stream.finished() || track.stream.failed();
    if (track.device != 0 && !track.deviceStarted && (decoded || queuedMs(track) >= kQueueAheadMs)) {
        SDL_PauseAudioDevice(track.device, 0);
        track.deviceStarted = true;
    }
    const bool drained = track.device == 0 || SDL_GetQueuedAudioSize(track.device) == 0;
    if (decoded && drained) {
        track.ended = true;
        stopTrack(track);
    }
}

// Starts the requested sound when it is a new one, then keeps it fed.
void serve(Track& track, const Request& request)
{
    if (request.generation != track.generation) {
        track.clear(request.generation);
        if (!track.stream.open(request.file)) {
            // Changed on disk since it was looked at.
            const char* problem = mediaFileProblem(request.file);
            track.failed = true;
            track.why = problem != nullptr ? problem : kNotPlayableMp3;
            return;
        }
        track.playing = true;
    }
    if (track.playing)
        pump(track);
}

// Tells the callers what the worker did with the sound they asked for last.
void report(const Track& track)
{
    SoundStatus& status = player.status;
    if (track.generation != player.request.generation)
        return;
    if (track.failed) {
        if (status.state != SoundState::Failed) {
            if (track.deviceLost)
                player.notices.tell("", kSoundDeviceLost);
            else if (track.noDevice)
                player.notices.tell("", kNoSoundDevice);
            else
                player.notices.tell(status.file, track.why);
        }
        status.state = SoundState::Failed;
        return;
    }
    status.framesDecoded = track.framesDecoded;
    status.rate = track.stream.rate() != 0 ? track.stream.rate() : status.rate;
    status.channels = track.stream.channels() != 0 ? track.stream.channels() : status.channels;
    if (track.ended)
        status.state = SoundState::Ended;
}

void workerLoop()
{
    Request request;
    std::unique_lock<std::mutex> lock(player.mutex);
    while (!player.stopping) {
        request = player.request;
        lock.unlock();
        serve(player.track, request);
        lock.lock();
        report(player.track);
        const bool busy = player.track.playing;
        const auto asked = [&request] {
            return player.stopping || player.request.generation != request.generation;
        };
        if (busy)
            player.wake.wait_for(lock, kPumpInterval, asked);
        else
            player.wake.wait(lock, asked);
    }
    lock.unlock();
    player.track.clear(0);
    if (player.audioReady)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    player.audioTried = false;
    player.audioReady = false;
}

void stopWorker()
{
    std::unique_lock<std::mutex> lock(player.mutex);
    if (!player.running)
        return;
    player.stopping = true;
    player.wake.notify_one();
    lock.unlock();
    player.worker.join();
    lock.lock();
    player.running = false;
    player.stopping = false;
}

}  // namespace

void playSoundFile(const char* path)
{
    std::lock_guard<std::mutex> lock(player.mutex);
    // A file that is not there leaves what plays playing.
    if (const char* problem = mediaFileProblem(path)) {
        player.notices.tell(path, problem);
        return;
    }
    Request& request = player.request;
    request.generation += 1;
    std::snprintf(request.file, sizeof request.file, "%s", path);
    SoundStatus& status = player.status;
    const uint32_t starts = status.starts;
    status = SoundStatus{};
    status.state = SoundState::Playing;
    status.starts = starts + 1;
    std::memcpy(status.file, request.file, sizeof status.file);
    if (!player.running) {
        player.stopping = false;
        player.running = true;
        player.worker = std::thread(workerLoop);
    }
    player.wake.notify_one();
}

void playShowSound(SoundCue cue)
{
    const char* file = nullptr;
    {
        std::lock_guard<std::mutex> lock(player.mutex);
        file = player.channel.take(cue);
    }
    if (file == nullptr)
        return;
    // An installed demo started elsewhere plays the installed music.
    char path[kMediaNameSize];
    resolveMediaFile(file, installedMusicFolder(), path, sizeof path);
    playSoundFile(path);
}

void shutDownSoundPlayer()
{
    stopWorker();
    std::lock_guard<std::mutex> lock(player.mutex);
    player.channel.reset();
    player.request = Request{};
    player.status = SoundStatus{};
    player.notices.reset();
}

SoundStatus soundStatus()
{
    std::lock_guard<std::mutex> lock(player.mutex);
    return player.status;
}
