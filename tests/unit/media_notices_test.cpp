// The sound notices every system prints: one wording per situation (no sound device, a missing
// file, a file that is not a playable MP3), each said once, with a system's error number in
// brackets after the shared words; and how an MCI failure on Windows maps onto those words.
#include <gtest/gtest.h>

#include <string>

#include "platform/media_notices.h"
#include "platform/win32/mci_commands.h"

namespace {

struct NoticeCase {
    const char* name;
    const char* file;    // empty: the sound device
    const char* why;
    const char* detail;  // null: none
    const char* says;
};

void PrintTo(const NoticeCase& c, std::ostream* out) { *out << c.name; }

class NoticeWording : public ::testing::TestWithParam<NoticeCase> {};

TEST_P(NoticeWording, SaidOnceInTheSharedWords)
{
    const NoticeCase& c = GetParam();
    MediaNotices notices;
    ::testing::internal::CaptureStderr();
    notices.tell(c.file, c.why, c.detail);
    notices.tell(c.file, c.why, c.detail);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.says);
}

INSTANTIATE_TEST_SUITE_P(
    Media, NoticeWording,
    ::testing::Values(
        NoticeCase{"no_device", "", kNoSoundDevice, nullptr, "kabrino: no sound device, the show runs silent\n"},
        NoticeCase{"no_device_mci", "", kNoSoundDevice, "MCI error 277",
                   "kabrino: no sound device, the show runs silent (MCI error 277)\n"},
        NoticeCase{"missing", "rubberduckie.mp3", kFileNotFound, nullptr,
                   "kabrino: rubberduckie.mp3: not found, the show runs without it\n"},
        NoticeCase{"not_mp3", "rubberduckie.mp3", kNotPlayableMp3, nullptr,
                   "kabrino: rubberduckie.mp3: not a playable MP3, the show runs without it\n"},
        NoticeCase{"not_mp3_mci", "tubdrain.mp3", kNotPlayableMp3, "MCI error 296",
                   "kabrino: tubdrain.mp3: not a playable MP3, the show runs without it (MCI error 296)\n"}),
    [](const ::testing::TestParamInfo<NoticeCase>& info) { return std::string(info.param.name); });

TEST(MediaNotices, TheDeviceIsToldOnceWhateverFileAskedAndEachFileOnce)
{
    MediaNotices notices;
    ::testing::internal::CaptureStderr();
    notices.tell("", kNoSoundDevice);
    notices.tell("tubdrain.mp3", kFileNotFound);
    notices.tell("", kNoSoundDevice);
    notices.tell("tubdrain.mp3", kFileNotFound);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "kabrino: no sound device, the show runs silent\n"
              "kabrino: tubdrain.mp3: not found, the show runs without it\n");
    // A run put away forgets what it said: the next one says it again.
    notices.reset();
    ::testing::internal::CaptureStderr();
    notices.tell("", kNoSoundDevice);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "kabrino: no sound device, the show runs silent\n");
}

struct MciFailureCase {
    const char* name;
    int code;
    bool haveWaveOutput;
    const char* why;
};

void PrintTo(const MciFailureCase& c, std::ostream* out) { *out << c.name; }

class MciFailure : public ::testing::TestWithParam<MciFailureCase> {};

TEST_P(MciFailure, MeansTheSameAsOnOtherSystems)
{
    const MciFailureCase& c = GetParam();
    EXPECT_STREQ(mciFailureWhy(c.code, c.haveWaveOutput), c.why);
}

INSTANTIATE_TEST_SUITE_P(
    Media, MciFailure,
    ::testing::Values(
        // Wine without a sound server: "A problem occurred in initializing MCI" and no output.
        MciFailureCase{"internal_without_output", 277, false, kNoSoundDevice},
        MciFailureCase{"internal_with_output", 277, true, kNotPlayableMp3},
        MciFailureCase{"invalid_file", 296, true, kNotPlayableMp3},
        MciFailureCase{"unsupported_file_without_output", 296, false, kNoSoundDevice},
        MciFailureCase{"hardware", 262, true, kNoSoundDevice},
        MciFailureCase{"driver_will_not_load", 266, true, kNoSoundDevice},
        MciFailureCase{"device_not_ready", 276, true, kNoSoundDevice},
        MciFailureCase{"driver", 278, true, kNoSoundDevice},
        MciFailureCase{"device_not_installed", 306, true, kNoSoundDevice}),
    [](const ::testing::TestParamInfo<MciFailureCase>& info) { return std::string(info.param.name); });

}  // namespace
