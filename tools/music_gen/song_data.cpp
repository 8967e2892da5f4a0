// The song itself. Written in F major; the bigger bath and the finale go up a tone to G.
// Section starts are the show's cues at 10 ms frames, as the scroller's timing gives them:
// the scroll text's first pause, the switch to the bigger bath, the two pauses ("listen..."
// and "it is still"), and the drain, where the drain sound takes over from the last chord.
#include "song.h"

namespace {

// The tune: sixteen bars, A then B, plus the bridge.
#define THEME_A                                                                              \
    "c5 . a4 c5 f5 - - . | a5 g5 f5 e5 f5 - c5 . | g5 - e5 c5 bb4 - g4 . | a4 - c5 - f5 - - . |" \
    "bb4 d5 f5 - g5 f5 d5 . | c5 - a4 - f4 - a4 c5 | e5 - g5 - bb5 - a5 g5 | f5 - - - . . c5 . |"
#define CHORDS_A "F | F | C7 | F | Bb | F | C7 | F |"

#define THEME_B                                                                              \
    "a5 - f5 - d5 - f5 . | e5 - d5 - a4 - - . | bb4 - d5 - f5 - d5 . | c5 - a4 - f4 - - . |"   \
    "g4 - bb4 - d5 - g5 . | e5 - - c5 g5 - e5 . | f5 - a5 - c6 - a5 . | g5 - - - e5 - c5 . |"
#define CHORDS_B "Dm | Dm | Bb | F | Gm | C7 | F | C7 |"

#define BRIDGE                                                                               \
    "d5 - - - f5 - - . | e5 - - - g5 - - . | c5 - - - e5 - - . | a5 - - - f5 - - . |"         \
    "g5 - f5 - d5 - bb4 . | c5 - e5 - g5 - c6 . | a5 - - - - - f5 . | g5 - - - e5 - c5 . |"
#define CHORDS_BRIDGE "Bb | C | Am | Dm | Gm | C | F | C7 |"

// A slow second voice under the tune.
#define COUNTER_A                                                                            \
    "a4 - - - - - - . | c5 - - - - - - . | bb4 - - - - - - . | a4 - - - c5 - - . |"           \
    "d5 - - - - - - . | c5 - - - - - - . | bb4 - - - e5 - - . | f5 - - - - - - . |"
#define REST_8 ". . . . . . . . |. . . . . . . . |. . . . . . . . |. . . . . . . . |" \
               ". . . . . . . . |. . . . . . . . |. . . . . . . . |. . . . . . . . |"

}  // namespace

const Section kSongSections[] = {
    // 0 s: the title scrolls in. A bell plays the opening of the tune over a pad; the bass
    // and the hats come in, and a little roll leads into the first pause of the text.
    {"intro", 0.0, 4, 0, "F | Bb | C7 | C7",
     {{Voice::Bell, "c6 . a5 c6 f6 - - . | d6 - bb5 - f5 - - . | e5 - g5 - bb5 - c6 . | . . . . . . . .",
       0.9f, 0.25f}},
     "pppp", "--pp", "--hr",
     "o . . . . o . . | . . q . . . . . | . . . . o . o . | O . . . . . . ."},

    // 8.65 s: the tune, five times eight bars: A, A with a counter line, B, the whistled bridge,
    // A once more with everything.
    {"tune", 8.65, 40, 0,
     CHORDS_A CHORDS_A CHORDS_B CHORDS_BRIDGE CHORDS_A,
     {{Voice::Lead, THEME_A THEME_A THEME_B REST_8 THEME_A, 1.0f, 0.0f},
      {Voice::Whistle, REST_8 COUNTER_A REST_8 BRIDGE COUNTER_A, 0.75f, -0.35f}},
     "sssssssb ssssssss ssssssss aaaaaaaa ssssssss",
     "bbbbbbbb bbbbbbbb bbbbbbbb wwwwwwww bbbbbbbb",
     "lllllllr Fffffffr fffffffr llllllll Fffffffr",
     ". . . . . . . . | . . . . . . . . | . . . . . . . . | . . . . . . . . |"
     ". . . . . . . . | . . . . . . . . | . . . . . . . . | o . . . . . . . |"
     ". . . . . . . . | . . . . . . . . | . . . . . . . . | . . . . . . . . |"
     ". . . . . . . . | . . . . . . . . | . . . . . . . . | . . . . q . . . |"
     ". . . . . . . . | . . . . . . . . | . . . . . . . . | . . . . . . . . |"
     ". . . . . . . . | . . . . . . . . | . . . . . . . . | . . . . . . . . |"
     "o . . . . . . . | . . . . . . . . | . . . . . . . . | . . . . o . . . |"
     ". . . . . . . . | . . o . . . . . | . . . . . . . . | . . . . . . . . |"
     ". . . . . . . . | . . . . . . . . | . . . . . . . . | . . . . . . . . |"
     ". . . . . . . . | . . . . . . . . | . . . . . . . . | . . . . q . . ."},

    // 92.67 s: the bigger bath. A splash, the key goes up a tone, the tune and its counter line
    // together; the last bar holds and dies away before the text stops.
    {"bigger bath", 92.67, 7, 2, "F | F | C7 | F | Bb | F | C7",
     {{Voice::Lead, "c5 . a4 c5 f5 - - . | a5 g5 f5 e5 f5 - c5 . | g5 - e5 c5 bb4 - g4 . | a4 - c5 - f5 - - . |"
                    "bb4 d5 f5 - g5 f5 d5 . | c5 - a4 - f4 - a4 c5 | c5 - - - - - - .",
       1.0f, 0.0f},
      {Voice::Whistle, "f5 - - - - - - . | a5 - - - - - - . | g5 - - - - - - . | f5 - - - a5 - - . |"
                       "bb5 - - - - - - . | a5 - - - - - - . | e5 - - - - - - .",
       0.8f, -0.35f}},
     "bbbbbbp", "bbbbbbp", "Ffffffe",
     "O . . . . . . . | . . . . . . . . | . . . . . . . . | . . . . . . . . |"
     ". . . . . . . . | . . . . . . . . | . . . . o . o ."},

    // 107.13 s: "listen... just the water... it is still." Only a pad, a low hum and drops.
    {"still", 107.13, 3, 2, "F | Bb | F",
     {{Voice::Bell, ". . . . c6 - - . | . . d6 - - - - . | . . . . a5 - - .", 0.55f, 0.3f}},
     "qqq", "qqq", "---",
     ". . o . . . . . | . . . . . o . . | o . . . . . . o"},

    // 114.32 s: the credits. Bubbles rise over a bell arpeggio and a roll; then the tune with
    // everything, a turn towards home and the last chord, which dies away before the drain.
    {"finale", 114.32, 13, 2,
     "F | C7 | " CHORDS_A "Bb | C7 | F",
     {{Voice::Lead, ". . . . . . . . | . . . . . . c5 . |" THEME_A
                    "d5 - f5 - bb5 - a5 g5 | e5 - g5 - c6 - bb5 g5 | a5 - - - - - - -",
       1.0f, 0.0f},
      {Voice::Whistle, ". . . . . . . . | . . . . . . . . |" COUNTER_A
                       "f5 - - - - - - . | g5 - - - - - - . | f5 - - - - - - -",
       0.75f, -0.35f},
      {Voice::Bell, ". . . . . . . . | . . . . . . . . |" REST_8 ". . . . . . . . | . . . . . . . . |"
                    "c6 . a5 . f5 . c5 .",
       0.7f, 0.3f}},
     "ap ssssssss bb p", "pp bbbbbbbb bb p", "hr Fffffffr ff e",
     "o . o . o o o O | . . . . . . . . | . . . . . . . . | . . . . . . . . | . . . . . . . . |"
     ". . . . . . . . | . . . . . . . . | . . . . . . . . | . . . . . . . . | . . . . . . . . |"
     ". . . . . . . . | . . . . . . . . | q . . . . o . ."},

    // 143 s: the drain sound replaces the song.
    {"drain", 143.0, 0, 0, "", {}, "", "", "", nullptr},
};

const int kSongSectionCount = sizeof kSongSections / sizeof kSongSections[0];

const LevelPoint kSongRide[] = {
    {0.0, -15.0},    {8.0, -5.0},                     // the intro swells into the tune
    {8.65, -6.0},    {25.0, -5.0},                    // A, lightly
    {25.5, -3.0},    {41.5, -2.5},                    // A with the counter line
    {42.0, -1.5},    {58.0, -1.0},                    // B
    {58.5, -6.0},    {74.5, -5.0},                    // the whistled bridge, hushed
    {75.0, 0.0},     {92.6, 0.5},                     // A with everything
    {92.67, 1.5},    {107.1, 1.5},                    // the bigger bath
    {114.32, -4.0},  {118.4, -2.0},                   // the credits' bubbles
    {118.5, 1.0},    {139.0, 1.5},                    // the finale
    {141.0, -6.0},   {142.8, -34.0},                  // the last chord dies away
};
const int kSongRideCount = sizeof kSongRide / sizeof kSongRide[0];
