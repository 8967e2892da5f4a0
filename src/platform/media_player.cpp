#include "platform/media_player.h"

#include <strings.h>
#include <sys/stat.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>

#include <SDL.h>

#include "platform/mp3_stream.h"

namespace {

constexpr int kSlotCount = 4;
// Decoded sound kept queued ahead of the device.
constexpr uint32_t kQueueAheadMs = 250;
constexpr auto kPumpInterval = std::chrono::milliseconds(10);
constexpr size_t kDecodeSamples = 8192;
// Decode steps per slot per wake-up, so one busy file cannot starve a stop or a close.
constexpr int kStepsPerWake = 16;
// Sounds the show could not play, each named once on standard error.
constexpr int kReportedCount = 8;

// What the commands ask for; guarded by Player::mutex.
struct AliasSlot {
    bool used = false;
    char alias[kMediaNameSize] = {};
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
    Mp3Stream stream;
    SDL_AudioDeviceID device = 0;
    long deviceRate = 0;
    int deviceChannels = 0;
    uint64_t framesDecoded = 0;
};

void stopWorker();

struct Player {
    std::mutex mutex;
    std::condition_variable wake;
    AliasSlot slots[kSlotCount];
    uint32_t nextGeneration = 1;
    bool stopping = false;
    bool running = false;
    uint64_t changes = 0;  // counts requests, so the worker never sleeps through one
    std::thread worker;
    // What has been reported already: file names, and "" for the sound device.
    char reported[kReportedCount][kMediaNameSize] = {};
    int reportedUsed = 0;

    // Worker-only state.
    Track tracks[kSlotCount];
    bool audioTried = false;
    bool audioReady = false;
    int16_t decodeBuffer[kDecodeSamples] = {};

    // A thread still running at exit would end the process with std::terminate.
    ~Player() { stopWorker(); }
};

Player player;

// Says once on standard error why a sound is not heard; the show goes on. Mutex held.
void reportOnce(const char* file, const char* why)
{
    for (int i = 0; i < player.reportedUsed; ++i)
        if (std::strcmp(player.reported[i], file) == 0)
            return;
    if (player.reportedUsed < kReportedCount) {
        std::snprintf(player.reported[player.reportedUsed], kMediaNameSize, "%s", file);
        ++player.reportedUsed;
    }
    if (*file == '\0')
        std::fprintf(stderr, "kabrino: %s, the show runs silent\n", why);
    else
        std::fprintf(stderr, "kabrino: %s: %s, the show runs without it\n", file, why);
}

AliasSlot* findSlot(const char* alias)
{
    for (AliasSlot& slot : player.slots) {
        if (slot.used && strcasecmp(slot.alias, alias) == 0)
            return &slot;
    }
    return nullptr;
}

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
    want.samples = 2048;
    SDL_AudioSpec have;
    // No changes allowed: SDL converts to whatever the device really takes.
    track.device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (track.device == 0)
        return false;
    track.deviceRate = track.stream.rate();
    track.deviceChannels = track.stream.channels();
    SDL_PauseAudioDevice(track.device, 0);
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
            return;
        if (track.stream.finished() || track.stream.failed())
            break;
        const size_t samples = track.stream.read(player.decodeBuffer, kDecodeSamples);
        if (samples == 0)
            continue;
        if (track.device == 0 || track.deviceRate != track.stream.rate() ||
            track.deviceChannels != track.stream.channels()) {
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
        stopTrack(track);
        return;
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
            track.failed = true;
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
                    reportOnce("", "no sound device");
                else
                    reportOnce(slot.status.file, "not a playable MP3");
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

bool isRegularFile(const char* path)
{
    struct stat info;
    return stat(path, &info) == 0 && S_ISREG(info.st_mode);
}

int openAlias(const MediaCommand& command)
{
    {
        std::lock_guard<std::mutex> lock(player.mutex);
        const AliasSlot* slot = findSlot(command.alias);
        if (slot != nullptr && std::strcmp(slot->status.file, command.file) == 0)
            return kMediaOk;
    }
    // A missing file leaves whatever the alias holds untouched.
    if (!isRegularFile(command.file)) {
        std::lock_guard<std::mutex> lock(player.mutex);
        struct stat info;
        reportOnce(command.file, stat(command.file, &info) != 0 ? "not found" : "not a file");
        return kMediaFileNotFound;
    }

    std::lock_guard<std::mutex> lock(player.mutex);
    AliasSlot* slot = findSlot(command.alias);
    if (slot == nullptr) {
        for (AliasSlot& candidate : player.slots) {
            if (!candidate.used) {
                candidate = AliasSlot{};
                candidate.used = true;
                std::memcpy(candidate.alias, command.alias, sizeof candidate.alias);
                slot = &candidate;
                break;
            }
        }
        if (slot == nullptr)
            return kMediaNoFreeAlias;
    }
    slot->openGeneration = player.nextGeneration++;
    slot->wantPlaying = false;
    std::memcpy(slot->status.file, command.file, sizeof slot->status.file);
    slot->status.state = MediaState::Opened;
    slot->status.opens += 1;
    slot->status.framesDecoded = 0;
    slot->status.rate = 0;
    slot->status.channels = 0;
    startWorker();
    player.changes += 1;
    player.wake.notify_one();
    return kMediaOk;
}

int changeAlias(const MediaCommand& command)
{
    std::lock_guard<std::mutex> lock(player.mutex);
    AliasSlot* slot = findSlot(command.alias);
    if (slot == nullptr)
        return kMediaUnknownAlias;
    switch (command.verb) {
    case MediaVerb::Play:
        if (slot->status.state == MediaState::Failed)
            return kMediaUnplayable;
        if (slot->wantPlaying)
            return kMediaOk;  // playing, or played to its end
        slot->wantPlaying = true;
        slot->playGeneration = player.nextGeneration++;
        slot->status.state = MediaState::Playing;
        slot->status.starts += 1;
        slot->status.framesDecoded = 0;
        break;
    case MediaVerb::Stop:
        if (slot->status.state == MediaState::Failed)
            return kMediaUnplayable;
        slot->wantPlaying = false;
        slot->status.state = MediaState::Stopped;
        break;
    case MediaVerb::Close:
        *slot = AliasSlot{};
        break;
    case MediaVerb::Open:
        break;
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
    if (command.verb == MediaVerb::Open)
        return openAlias(command);
    return changeAlias(command);
}

void shutDownMediaPlayer()
{
    stopWorker();
    std::lock_guard<std::mutex> lock(player.mutex);
    player.reportedUsed = 0;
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
    const AliasSlot* slot = findSlot(alias);
    if (slot == nullptr)
        return false;
    status = slot->status;
    return true;
}
