#include "platform/media_player.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>

#include <SDL.h>

#include "platform/alsa_quiet.h"
#include "platform/installed_music.h"
#include "platform/media_notices.h"
#include "platform/media_rule.h"
#include "platform/mp3_stream.h"

namespace {

constexpr int kSlotCount = MediaRule::kSlots;
// Decoded sound kept queued ahead of the device; a sound starts with this much queued, so a
// busy moment right after the start cannot starve it.
constexpr uint32_t kQueueAheadMs = 250;
// The device's own buffer: 93 ms at 44.1 kHz, room for a loaded machine's late wake-ups.
constexpr Uint16 kDeviceFrames = 4096;
constexpr auto kPumpInterval = std::chrono::milliseconds(10);
constexpr size_t kDecodeSamples = 8192;
// Decode steps per slot per wake-up, so one busy file cannot starve a stop or a close.
constexpr int kStepsPerWake = 16;

// What the commands ask for, one for each of the rule's alias slots; guarded by Player::mutex.
struct AliasSlot {
    bool used = false;
    uint32_t openGeneration = 0;  // changes with every file opened into the slot
    uint32_t playGeneration = 0;  // changes with every start from the beginning
    bool wantPlaying = false;
    MediaStatus status;
};

// What the worker is doing for one slot; touched by the worker thread alone.
struct Track {
    uint32_t openGeneration = 0;
    uint32_t playGeneration = 0;
    char file[kMediaNameSize] = {};
    bool playing = false;
    bool ended = false;
    bool failed = false;
    bool noDevice = false;  // failed because no sound device would open
    const char* why = "";   // why it failed, when it was not the device
    Mp3Stream stream;
    SDL_AudioDeviceID device = 0;
    bool deviceStarted = false;
    long deviceRate = 0;
    int deviceChannels = 0;
    uint64_t framesDecoded = 0;
};

void stopWorker();

struct Player {
    std::mutex mutex;
    std::condition_variable wake;
    MediaRule rule;
    AliasSlot slots[kSlotCount];
    uint32_t nextGeneration = 1;
    bool stopping = false;
    bool running = false;
    uint64_t changes = 0;  // counts requests, so the worker never sleeps through one
    std::thread worker;
    MediaNotices notices;

    // Worker-only state.
    Track tracks[kSlotCount];
    bool audioTried = false;
    bool audioReady = false;
    int16_t decodeBuffer[kDecodeSamples] = {};

    // A thread still running at exit would end the process with std::terminate.
    ~Player() { stopWorker(); }
};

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
        track.why = "not a playable MP3";
        stopTrack(track);
        return;
    }
    const bool decoded = track.stream.finished() || track.stream.failed();
    if (track.device != 0 && !track.deviceStarted && (decoded || queuedMs(track) >= kQueueAheadMs)) {
        SDL_PauseAudioDevice(track.device, 0);
        track.deviceStarted = true;
    }
    const bool drained = track.device == 0 || SDL_GetQueuedAudioSize(track.device) == 0;
    if ((track.stream.finished() || track.stream.failed()) && drained) {
        track.ended = true;
        stopTrack(track);
    }
}

struct Wish {
    bool used = false;
    char file[kMediaNameSize] = {};
    uint32_t openGeneration = 0;
    uint32_t playGeneration = 0;
    bool wantPlaying = false;
};

void serve(Track& track, const Wish& wish)
{
    if (!wish.used || wish.openGeneration != track.openGeneration) {
        stopTrack(track);
        track.openGeneration = wish.used ? wish.openGeneration : 0;
        track.playGeneration = 0;
        std::memcpy(track.file, wish.file, sizeof track.file);
        track.ended = false;
        track.failed = false;
        track.noDevice = false;
        track.why = "";
        track.framesDecoded = 0;
        if (!wish.used)
            return;
    }
    if (track.failed)
        return;
    if (!wish.wantPlaying) {
        if (track.playing)
            stopTrack(track);
        return;
    }
    if (wish.playGeneration != track.playGeneration) {
        // A new start: from the beginning of the file.
        stopTrack(track);
        track.playGeneration = wish.playGeneration;
        track.ended = false;
        track.framesDecoded = 0;
        if (!track.stream.open(track.file)) {
            // Changed on disk since the open command looked at it.
            const char* problem = mediaFileProblem(track.file);
            track.failed = true;
            track.why = problem != nullptr ? problem : "not a playable MP3";
            return;
        }
        track.playing = true;
    }
    if (track.playing)
        pump(track);
}

void workerLoop()
{
    Wish wishes[kSlotCount];
    std::unique_lock<std::mutex> lock(player.mutex);
    while (!player.stopping) {
        const uint64_t seen = player.changes;
        for (int i = 0; i < kSlotCount; ++i) {
            const AliasSlot& slot = player.slots[i];
            wishes[i].used = slot.used;
            std::memcpy(wishes[i].file, slot.status.file, sizeof wishes[i].file);
            wishes[i].openGeneration = slot.openGeneration;
            wishes[i].playGeneration = slot.playGeneration;
            wishes[i].wantPlaying = slot.wantPlaying;
        }
        lock.unlock();
        bool busy = false;
        for (int i = 0; i < kSlotCount; ++i) {
            serve(player.tracks[i], wishes[i]);
            busy = busy || player.tracks[i].playing;
        }
        lock.lock();
        for (int i = 0; i < kSlotCount; ++i) {
            AliasSlot& slot = player.slots[i];
            const Track& track = player.tracks[i];
            // Report only on what the slot still asks for.
            if (!slot.used || slot.openGeneration != track.openGeneration)
                continue;
            if (track.failed) {
                if (track.noDevice)
                    player.notices.tell("", "no sound device");
                else
                    player.notices.tell(slot.status.file, track.why);
                slot.status.state = MediaState::Failed;
                continue;
            }
            if (slot.playGeneration != track.playGeneration)
                continue;
            slot.status.framesDecoded = track.framesDecoded;
            slot.status.rate = track.stream.rate() != 0 ? track.stream.rate() : slot.status.rate;
            slot.status.channels =
                track.stream.channels() != 0 ? track.stream.channels() : slot.status.channels;
            if (track.ended && slot.status.state == MediaState::Playing)
                slot.status.state = MediaState::Ended;
        }
        const auto asked = [seen] { return player.stopping || player.changes != seen; };
        if (busy)
            player.wake.wait_for(lock, kPumpInterval, asked);
        else
            player.wake.wait(lock, asked);
    }
    lock.unlock();
    for (Track& track : player.tracks) {
        stopTrack(track);
        track.openGeneration = 0;
        track.playGeneration = 0;
        track.ended = false;
        track.failed = false;
        track.why = "";
        track.framesDecoded = 0;
    }
    if (player.audioReady)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    player.audioTried = false;
    player.audioReady = false;
}

// Called with the mutex held.
void startWorker()
{
    if (player.running)
        return;
    player.stopping = false;
    player.running = true;
    player.worker = std::thread(workerLoop);
}

int openAlias(const MediaCommand& command)
{
    std::lock_guard<std::mutex> lock(player.mutex);
    const MediaDecision decision = player.rule.take(command, mediaFileProblem);
    switch (decision.step) {
    case MediaStep::Open:
    case MediaStep::Reopen:
        break;
    case MediaStep::Missing:
        player.notices.tell(command.file, decision.problem);
        return kMediaFileNotFound;
    case MediaStep::NoFreeAlias:
        return kMediaNoFreeAlias;
    default:
        return kMediaOk;
    }
    AliasSlot& slot = player.slots[decision.slot];
    // The counts run on over every file the alias has held.
    const uint32_t opens = slot.used ? slot.status.opens : 0;
    const uint32_t starts = slot.used ? slot.status.starts : 0;
    slot = AliasSlot{};
    slot.used = true;
    slot.openGeneration = player.nextGeneration++;
    std::memcpy(slot.status.file, command.file, sizeof slot.status.file);
    slot.status.state = MediaState::Opened;
    slot.status.opens = opens + 1;
    slot.status.starts = starts;
    startWorker();
    player.changes += 1;
    player.wake.notify_one();
    return kMediaOk;
}

int changeAlias(const MediaCommand& command)
{
    std::lock_guard<std::mutex> lock(player.mutex);
    const int known = player.rule.find(command.alias);
    if (known >= 0 && player.slots[known].status.state == MediaState::Failed &&
        command.verb != MediaVerb::Close)
        return kMediaUnplayable;
    const MediaDecision decision = player.rule.take(command, nullptr);
    switch (decision.step) {
    case MediaStep::UnknownAlias:
        return kMediaUnknownAlias;
    case MediaStep::Play: {
        AliasSlot& slot = player.slots[decision.slot];
        slot.wantPlaying = true;
        slot.playGeneration = player.nextGeneration++;
        slot.status.state = MediaState::Playing;
        slot.status.starts += 1;
        slot.status.framesDecoded = 0;
        break;
    }
    case MediaStep::Stop: {
        AliasSlot& slot = player.slots[decision.slot];
        slot.wantPlaying = false;
        slot.status.state = MediaState::Stopped;
        break;
    }
    case MediaStep::Close:
        player.slots[decision.slot] = AliasSlot{};
        break;
    case MediaStep::CloseAll:
        for (AliasSlot& slot : player.slots)
            slot = AliasSlot{};
        break;
    default:
        return kMediaOk;
    }
    player.changes += 1;
    player.wake.notify_one();
    return kMediaOk;
}

}  // namespace

int mediaPlayerCommand(const char* text)
{
    MediaCommand command;
    if (!parseMediaCommand(text, command))
        return kMediaBadCommand;
    if (command.verb == MediaVerb::Open) {
        // An installed demo started elsewhere plays the installed music.
        char file[kMediaNameSize];
        if (resolveMediaFile(command.file, installedMusicFolder(), file, sizeof file))
            std::memcpy(command.file, file, sizeof file);
        return openAlias(command);
    }
    return changeAlias(command);
}

void shutDownMediaPlayer()
{
    stopWorker();
    std::lock_guard<std::mutex> lock(player.mutex);
    player.rule.reset();
    player.notices.reset();
}

namespace {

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
    for (AliasSlot& slot : player.slots)
        slot = AliasSlot{};
    player.running = false;
    player.stopping = false;
}

}  // namespace

bool mediaStatus(const char* alias, MediaStatus& status)
{
    std::lock_guard<std::mutex> lock(player.mutex);
    const int slot = player.rule.find(alias);
    if (slot < 0)
        return false;
    status = player.slots[slot].status;
    return true;
}
