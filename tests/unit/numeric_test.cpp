// The numeric helpers the show's arithmetic rests on: the random generator, degree sines,
// truncation under every rounding mode, absolute values, character search and word copies.
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include <gtest/gtest.h>

#include "util/numeric.h"

namespace {

// Each test gets a fresh generator, so draw sequences are reproducible from the same start.
class RandomTest : public ::testing::Test {
protected:
    RandomState random;  // seed 1, as before start-up
};

TEST_F(RandomTest, FirstFiveValuesFromSeedOne)
{
    // The first five draws from seed 1 are pinned. Any change to the generator's formula changes
    // them.
    const int32_t expected[] = {16838, 5758, 10113, 17515, 31051};
    for (int32_t value : expected)
        EXPECT_EQ(nextRandom(random), value);
}

TEST_F(RandomTest, RandomIntZeroOneSplitsTheGeneratorOutputsEvenly)
{
    // Over a full period of the low 16 bits every output occurs equally often.
    int ones = 0;
    // Two full periods of the low 16 bits, 131072 draws. The tolerance is 1%, 1310 draws either
    // side of 65536.
    const int draws = 65536 * 2;
    for (int i = 0; i < draws; ++i) {
        const int32_t v = randomInt(random, 0, 1);
        ASSERT_TRUE(v == 0 || v == 1);
        ones += v;
    }
    EXPECT_NEAR(ones, draws / 2, draws / 100);
}

TEST_F(RandomTest, RandomIntIsParityOfTheDraw)
{
    for (int i = 0; i < 100; ++i) {
        // The copy steps once, exactly as randomInt should. So randomInt(0, 1) must equal that
        // draw modulo 2, one generator step per call.
        RandomState copy = random;
        const int32_t r = nextRandom(copy);
        EXPECT_EQ(randomInt(random, 0, 1), r % 2);
    }
}

TEST_F(RandomTest, RandomIntWithEmptySpanGivesLowerBoundAndStillSteps)
{
    // Every pair has b below a. The last pair's difference does not fit in 32 bits.
    const struct { int32_t a, b; } cases[] = {{5, 4}, {10, 2}, {0, -1}, {INT32_MAX, INT32_MIN}};
    for (const auto& c : cases) {
        const uint32_t before = random.seed;
        EXPECT_EQ(randomInt(random, c.a, c.b), c.a);
        EXPECT_NE(random.seed, before) << "one generator step per call";
    }
}

TEST_F(RandomTest, RandomIntWideSpanDoesNotOverflow)
{
    for (int i = 0; i < 1000; ++i) {
        // Over the full int32 range the test expects a plus a draw of at most 32767. The span is
        // not scaled, so nothing wraps.
        const int32_t v = randomInt(random, INT32_MIN, INT32_MAX);
        EXPECT_GE(v, INT32_MIN);
        EXPECT_LE(v, INT32_MIN + 32767);
    }
}

// A generator whose next draw is the wanted value, so the extremes can be exercised.
RandomState seedBefore(int32_t wanted)
{
    // Tries seeds upward from 0 until one's first draw equals `wanted`. It returns that seed
    // unadvanced, so the caller's next draw is the wanted one, and it keeps searching for as long
    // as no seed yields the value.
    for (uint32_t s = 0;; ++s) {
        RandomState probe{s};
        if (nextRandom(probe) == wanted)
            return RandomState{s};
    }
}

TEST_F(RandomTest, RandomFloatExtremes)
{
    random = seedBefore(32767);
    const double top = randomFloat(random, 0.0f, 1.0f);
    // A top draw of 32767 gives 0.9999999990686774 in double, which rounds to exactly 1.0f. So a
    // caller narrowing to float can reach b.
    EXPECT_EQ(top, 0.9999999990686774);
    EXPECT_EQ(static_cast<float>(top), 1.0f);

    random = seedBefore(0);
    EXPECT_EQ(randomFloat(random, 0.0f, 1.0f), 0.0);

    random = seedBefore(0);
    EXPECT_EQ(randomFloat(random, -5.0f, 5.0f), -5.0);

    // Reversed bounds: the value runs from a down towards b.
    random = seedBefore(32767);
    // With a = 1 and b = 0 the top draw gives 1 − 0.9999999990686774 ≈ 9.3e-10, just above b.
    const double reversed = randomFloat(random, 1.0f, 0.0f);
    EXPECT_GT(reversed, 0.0);
    EXPECT_LT(reversed, 1e-8);
}

TEST(DegreeTrigTest, ThreePointOneFourOneFiveNineStandsForPi)
{
    // Radians are taken with 3.14159 in place of π. So sinDeg(180) leaves 2.5775e-06 instead of 0,
    // and cosDeg(90) leaves about half that.
    const struct { double (*fn)(float); float angle; double expected; } cases[] = {
        {sinDeg, 180.0f, 2.5775181e-06},
        {cosDeg, 90.0f, 1.2887591e-06},
        {sinDeg, 90.0f, 0.9999999999991696},
        {cosDeg, 360.0f, 0.9999999999867129},
        {sinDeg, 0.0f, 0.0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(c.fn(c.angle), c.expected, std::abs(c.expected) * 1e-7 + 1e-15) << c.angle;
}

TEST(TruncToIntTest, SameResultUnderEveryRoundingMode)
{
    // Out-of-range values, NaN and infinity all give INT32_MIN. 2147483647.9 still truncates to
    // INT32_MAX, but 2147483648.0 is out of range and does not.
    const struct { double x; int32_t expected; } cases[] = {
        {2.9, 2}, {-0.5, 0}, {-1.7, -1}, {1e10, INT32_MIN}, {-1e10, INT32_MIN},
        {2147483647.9, INT32_MAX}, {-2147483648.9, INT32_MIN}, {2147483648.0, INT32_MIN},
        {NAN, INT32_MIN}, {INFINITY, INT32_MIN}, {-0.0, 0},
    };
    const int modes[] = {FE_TONEAREST, FE_DOWNWARD, FE_UPWARD, FE_TOWARDZERO};
    // The mode is saved and restored, so later tests run under the rounding mode in force when
    // this one started.
    const int saved = std::fegetround();
    for (int mode : modes) {
        ASSERT_EQ(std::fesetround(mode), 0);
        for (const auto& c : cases) {
            volatile double x = c.x;  // keeps the compiler from folding the conversion
            EXPECT_EQ(truncToInt(x), c.expected) << "x=" << c.x << " mode=" << mode;
        }
        EXPECT_EQ(std::fegetround(), mode) << "the caller's rounding mode is left in force";
    }
    std::fesetround(saved);
}

TEST(TruncToIntTest, FloatOverloadAgreesWithTheDoubleOne)
{
    // 2147483520 is the largest float below 2³¹ and -2147483904 the next float below −2³¹. Both
    // sit on the edges of the int32 range.
    const float cases[] = {2.9f, -0.5f, -1.7f, 1e10f, -1e10f, 2147483520.0f, 2147483648.0f,
                           -2147483648.0f, -2147483904.0f, NAN, INFINITY, -INFINITY, -0.0f, 287.99998f};
    const int modes[] = {FE_TONEAREST, FE_DOWNWARD, FE_UPWARD, FE_TOWARDZERO};
    const int saved = std::fegetround();
    for (int mode : modes) {
        ASSERT_EQ(std::fesetround(mode), 0);
        for (float x : cases) {
            volatile float v = x;
            EXPECT_EQ(truncToInt(static_cast<float>(v)), truncToInt(static_cast<double>(v))) << x;
        }
    }
    std::fesetround(saved);
}

TEST(FindCharTest, FindsFirstMatchAndNeverTheTerminator)
{
    const char text[] = "ab#cd#";
    // The first '#' is found at index 2, even though another one follows at index 5.
    EXPECT_EQ(findChar(text, '#'), text + 2);
    EXPECT_EQ(findChar(text, 'z'), nullptr);
    // Searching for 0 gives null, not the address of the terminator.
    EXPECT_EQ(findChar(text, 0), nullptr);
    const char high[] = {'a', static_cast<char>(0xE9), 0};
    EXPECT_EQ(findChar(high, 0xE9), nullptr) << "bytes above 127 compare as negative";
    EXPECT_EQ(findChar(high, -23), high + 1);
}

TEST(CopyWordsTest, CopiesWholeWordsOnly)
{
    // Counts are in bytes and only whole 4-byte words are copied: 6 copies 4 bytes, 3 copies none,
    // 8 copies both words.
    const struct { uint32_t count; int copied; } cases[] = {{6, 4}, {3, 0}, {0, 0}, {8, 8}};
    for (const auto& c : cases) {
        unsigned char src[8] = {1, 2, 3, 4, 5, 6, 7, 8};
        unsigned char dst[8] = {};
        copyWords(dst, src, c.count);
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(dst[i], i < c.copied ? src[i] : 0) << "count " << c.count << " byte " << i;
    }
}

TEST(FillBytesTest, LowByteOnlyAndTailBytes)
{
    // Only the low byte of `value` is written, so 0x1FF fills with 0xFF. Unlike copyWords, odd
    // counts such as 7, 5 and 3 are filled to the exact byte.
    const struct { int value; uint32_t count; unsigned char byte; } cases[] = {
        {0x1FF, 7, 0xFF}, {0x41, 5, 0x41}, {0x12, 0, 0}, {1, 3, 1},
    };
    for (const auto& c : cases) {
        // Nine bytes, one more than any count, so a write past `count` shows up as a nonzero byte.
        unsigned char buffer[9] = {};
        fillBytes(buffer, c.value, c.count);
        for (uint32_t i = 0; i < 9; ++i)
            EXPECT_EQ(buffer[i], i < c.count ? c.byte : 0) << "count " << c.count << " byte " << i;
    }
}

} // namespace
