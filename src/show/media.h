// Media command strings ("open \"file\" alias name", "play name", ...), handed to whatever
// plays sound: the platform's interpreter in the demo, a recorder in tests, nothing at all
// in headless tools.
#pragma once

using MediaCommandHandler = int (*)(const char* command);

// Sends one command; the result is the handler's (0 = done), or -1 with no handler: without
// one the show simply runs silent.
int sendMediaCommand(MediaCommandHandler handler, const char* command);

// The show's sounds, all on one alias: the music from the start, the drain sound in its place
// once the bath drains.
constexpr const char* kMusicOpen = "open \"rubberduckie.mp3\" alias mympg";
constexpr const char* kMusicPlay = "play mympg";
constexpr const char* kDrainSoundOpen = "open \"tubdrain.mp3\" alias mympg";
constexpr const char* kDrainSoundPlay = "play mympg";
