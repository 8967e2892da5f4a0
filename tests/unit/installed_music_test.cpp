// Where an installed demo finds its music: the working directory first, then the installed folder.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/sdl/installed_music.h"
#include "platform/media_notices.h"

namespace {

// A working directory and an installed music folder side by side; the test runs in the
// working directory.
class InstalledMusic : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/kabrino_installed_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
        here_ = root_ + "/here";
        installed_ = root_ + "/share/games/kabrino";
        ASSERT_EQ(mkdir(here_.c_str(), 0755), 0);
        ASSERT_EQ(std::system(("mkdir -p '" + installed_ + "'").c_str()), 0);
        ASSERT_NE(getcwd(previous_, sizeof previous_), nullptr);
        ASSERT_EQ(chdir(here_.c_str()), 0);
    }
    void TearDown() override
    {
        ASSERT_EQ(chdir(previous_), 0);
        std::error_code ignored;  // a folder left behind in /tmp fails no test
        std::filesystem::remove_all(root_, ignored);
    }
    static void touch(const std::string& path) { std::ofstream(path) << "x"; }

    std::string root_, here_, installed_;
    char previous_[4096] = {};
};

enum class Here { nothing, file, folder, brokenLink };

struct Case {
    const char* what;
    const char* file;       // as the show names it
    Here here;              // what the working directory holds under that name
    bool inInstalled;       // whether the installed folder holds it
    bool installedGiven;    // false: no installed folder known
    bool expectInstalled;   // the installed copy is chosen
};

const Case kCases[] = {
    {"working directory first", "rubberduckie.mp3", Here::file, true, true, false},
    {"installed when not here", "rubberduckie.mp3", Here::nothing, true, true, true},
    {"name kept when nowhere", "tubdrain.mp3", Here::nothing, false, true, false},
    {"a folder here is what is meant", "tubdrain.mp3", Here::folder, true, true, false},
    {"a broken link here is what is meant", "tubdrain.mp3", Here::brokenLink, true, true, false},
    {"no installed folder known", "rubberduckie.mp3", Here::nothing, true, false, false},
    {"a name with a folder is left alone", "sub/rubberduckie.mp3", Here::nothing, true, true, false},
};

TEST_F(InstalledMusic, ChoosesWhereTheFileIsPlayedFrom)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(std::system(("rm -rf '" + here_ + "'/* '" + installed_ + "'/*").c_str()), 0);
        const std::string name = c.file;
        if (c.here == Here::file) {
            touch(name);
        } else if (c.here == Here::folder) {
            ASSERT_EQ(mkdir(name.c_str(), 0755), 0);
        } else if (c.here == Here::brokenLink) {
            ASSERT_EQ(symlink("/nonexistent/kabrino", name.c_str()), 0);
        }
        if (c.inInstalled) {
            ASSERT_EQ(std::system(("mkdir -p \"$(dirname '" + installed_ + "/" + name + "')\"").c_str()), 0);
            touch(installed_ + "/" + name);
        }
        char out[kMediaNameSize];
        EXPECT_TRUE(resolveMediaFile(c.file, c.installedGiven ? installed_.c_str() : "", out, sizeof out));
        EXPECT_EQ(std::string(out), c.expectInstalled ? installed_ + "/" + name : name);
    }
}

TEST_F(InstalledMusic, APathTooLongKeepsTheName)
{
    const std::string deep = installed_ + "/" + std::string(200, 'd');
    ASSERT_EQ(mkdir(deep.c_str(), 0755), 0);
    touch(deep + "/" + std::string(60, 'f') + ".mp3");
    const std::string name = std::string(60, 'f') + ".mp3";
    char out[kMediaNameSize];
    EXPECT_FALSE(resolveMediaFile(name.c_str(), deep.c_str(), out, sizeof out));
    EXPECT_EQ(std::string(out), name);
}

} // namespace
