// What a failed shader compile reports (its log, or that there is none) and a missing GL entry point's name.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "render/classic/graphics.h"
#include "render/classic/shaders.h"

namespace {

// A driver whose compile fails with the log the test gives it.
GLint fakeLength = 0;
// The text the fake driver copies out as the log, set by each case before the check runs; like
// fakeLength it is global because the fake entry points receive nothing but the GL arguments.
const char* fakeLog = "";
// Collects the text of every report the check makes; SetUp clears it so each case counts only its
// own reports.
std::vector<std::string> reported;

// Answers 0 for GL_COMPILE_STATUS, so every compile looks failed, and fakeLength for any other
// query, which is where the log length comes from.
void GLAPIENTRY fakeGetShaderiv(GLuint, GLenum name, GLint* value)
{
    *value = name == GL_COMPILE_STATUS ? 0 : fakeLength;
}

// strncpy pads with zeros when the log is shorter than size but writes no terminator when it is as
// long or longer; the "unterminated" case relies on that, with size 4 and "abcdefgh" leaving just
// "abcd" in the buffer.
void GLAPIENTRY fakeGetShaderInfoLog(GLuint, GLsizei size, GLsizei*, GLchar* log)
{
    if (size <= 0)
        return;
    std::strncpy(log, fakeLog, static_cast<size_t>(size));
}

// The ShaderReport callback; user is the vector given in report_, and each call appends one
// report's text.
void recordReport(const char* log, void* user)
{
    static_cast<std::vector<std::string>*>(user)->emplace_back(log);
}

// length is what the driver says the log's length is, log is what it writes, and shown is what the
// report and standard error must both say.
struct LogCase {
    const char* name;
    GLint length;
    const char* log;
    const char* shown;
};

void PrintTo(const LogCase& c, std::ostream* out) { *out << c.name; }

// Each case sets fakeLength and fakeLog itself; SetUp only points the two entry points the check
// calls at the fakes and empties the report list.
class CompileReport : public ::testing::TestWithParam<LogCase> {
protected:
    void SetUp() override
    {
        entryPoints_.getShaderiv = fakeGetShaderiv;
        entryPoints_.getShaderInfoLog = fakeGetShaderInfoLog;
        reported.clear();
    }
    ShaderEntryPoints entryPoints_;
    const ShaderReport report_ = {recordReport, &reported};
};

TEST_P(CompileReport, ShowsTheLogOrSaysThereIsNone)
{
    fakeLength = GetParam().length;
    fakeLog = GetParam().log;
    ::testing::internal::CaptureStderr();
    checkShaderCompile(entryPoints_, 7, report_);
    const std::string err = ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0], GetParam().shown);
    // The same text also goes to standard error, followed by one newline.
    EXPECT_EQ(err, std::string(GetParam().shown) + "\n");
}

// A length of 0, a length of 1 (room for the terminator only) and a length of 40 with empty text
// all come out as "(no log)".
INSTANTIATE_TEST_SUITE_P(
    Shaders, CompileReport,
    ::testing::Values(LogCase{"with_log", 19, "0:1(5): error: bad", "0:1(5): error: bad"},
                      LogCase{"length_zero", 0, "", "(no log)"},
                      LogCase{"only_the_terminator", 1, "", "(no log)"},
                      LogCase{"length_but_empty_text", 40, "", "(no log)"},
                      // A driver that writes the whole buffer without a terminator.
                      LogCase{"unterminated", 4, "abcdefgh", "abcd"}),
    [](const ::testing::TestParamInfo<LogCase>& info) { return std::string(info.param.name); });

// Returns null for the one missing name and the address of a static int for every other name, so
// all entry points but that one look loaded.
void* loaderWithout(const char* missing, const char* name)
{
    static int dummy;
    return std::strcmp(name, missing) == 0 ? nullptr : &dummy;
}

TEST(ShaderEntryPoints, AMissingOneIsNamed)
{
    const char* names[] = {"glCreateProgram", "glCreateShader", "glShaderSource",
                           "glCompileShader", "glAttachShader", "glLinkProgram",
                           "glUseProgram", "glGetShaderiv", "glGetShaderInfoLog"};
    // Static, so the lambdas below can read it without capturing anything.
    static const char* missing = nullptr;
    ShaderEntryPoints entryPoints;
    for (const char* name : names) {
        missing = name;
        std::string error;
        const GlProcLoader loader = [](const char* n) { return loaderWithout(missing, n); };
        EXPECT_FALSE(loadShaderEntryPoints(loader, entryPoints, error));
        // The error must name the entry point that was missing.
        EXPECT_NE(error.find(name), std::string::npos) << error;
        // Nothing half-loaded is left behind.
        EXPECT_EQ(entryPoints.createProgram, nullptr);
    }
    // "glNothing" matches none of the names, so every entry point loads and the load succeeds.
    missing = "glNothing";
    std::string error;
    EXPECT_TRUE(loadShaderEntryPoints([](const char* n) { return loaderWithout(missing, n); }, entryPoints,
                                      error));
    EXPECT_NE(entryPoints.createProgram, nullptr);
}

}  // namespace
