// The scroller's stamp, draw pass, pause, advance and drop loop, on short texts of our own.
#include <cstring>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "test_show.h"

#include "data/font.h"
#include "show/scroller.h"
#include "water/grid.h"

namespace {

const GlyphRecord& glyph(char ch) { return builtinGlyphTable()[static_cast<unsigned char>(ch) - 32]; }

uint8_t atlasAt(int row, int column) { return builtinFontAtlas()[row * kFontAtlasWidth + column]; }

int32_t columnOf(int32_t fixed) { return fixed >> 16; }

// Any ink at all stamped into the text window's rows.
bool windowHasInk(const ShowState& show)
{
    for (int r = 43; r < 85; ++r)
        for (int c = 0; c < kGridColumns; ++c)
            if (show.water.HeightField[gridIndex(c, r)] != 0.0f)
                return true;
    return false;
}

class ScrollerTest : public ShowTest {
protected:
    void SetUp() override
    {
        show.water = WaterState{};
        show.scroller = ScrollerState{};
        show.showEnded = false;
    }
    void TearDown() override
    {
        show.scroller = ScrollerState{};
        show.water = WaterState{};
        show.showEnded = false;
    }

    // Runs the scroller on `text` from its start.
    void useText(const std::string& text)
    {
        ownText = text;
        show.scroller = ScrollerState{};
        show.bathVariant = 0;
        show.scroller.scrollText = ownText.c_str();
        show.scroller.scrollCursor = show.scroller.scrollText;
    }

    size_t cursorIndex() const { return static_cast<size_t>(show.scroller.scrollCursor - show.scroller.scrollText); }

    // Runs frames of dtMs until the cursor has passed `index`; false if it never does.
    bool runUntilCursorPasses(size_t index, int32_t dtMs)
    {
        for (int frame = 0; frame < 100000 && cursorIndex() <= index; ++frame)
            stepScroller(dtMs);
        return cursorIndex() > index;
    }

    const char* const builtinText = show.scroller.scrollText;
    std::string ownText;
};

// Blank text wider than the window, as every text ends.
const std::string kBlank(25, ' ');

TEST_F(ScrollerTest, NextScrollCharSkipsACodeInFrontOfTheCharacter)
{
    struct Case {
        const char* text;
        char expected;
        size_t consumed;
    };
    const Case cases[] = {
        {"AB", 'A', 1},
        {"#p2#Q", 'Q', 5},
        {"#b1# X", ' ', 5},
        {"#x#Z", 'Z', 4},
        {"#q9#K", 'K', 5},   // an unknown letter is passed over the same way
        {"#p2##b1#", '#', 5}, // the character after a code is not looked at again
    };
    for (const Case& c : cases) {
        const char* position = c.text;
        EXPECT_EQ(nextScrollChar(position), c.expected) << c.text;
        EXPECT_EQ(static_cast<size_t>(position - c.text), c.consumed) << c.text;
    }
}

// Stamps a glyph over a field of known heights and checks every cell against an
// independent statement of the rule: box column k lands at column + k if that column lies
// in the window 10..277, with the atlas ink of the box's column k.
TEST_F(ScrollerTest, StampClipsToTheWindowAndAddsTheInkOfEachColumnAtItsOwnPlace)
{
    struct Case {
        int32_t column;
        char ch;
    };
    const Case cases[] = {
        {100, 'M'},  {10, 'A'},   {5, 'M'},    {-20, 'A'},  // left edge: only columns 10 on
        {-21, 'A'},  {-40, 'W'},                            // boxes wholly left of column 10
        {250, 'M'},  {241, 'M'},  {277, 'K'},  {278, 'K'},  // right edge
        {300, 'Q'},  {0, '`'},    {8, '`'},
    };
    const float base = 0.375f;
    // The height each ink value gives a cell: one value per ink, wherever the glyph is.
    std::map<uint8_t, float> heightOfInk;
    for (const Case& c : cases) {
        for (float& h : show.water.HeightField)
            h = base;
        const GlyphRecord& g = glyph(c.ch);
        const int32_t returned = stampGlyph(show.water.HeightField, c.column, c.ch);
        EXPECT_EQ(returned, g.width) << c.ch << " at " << c.column << ": the full width, not the clipped one";

        for (int row = 0; row < kGridRows; ++row) {
            for (int col = 0; col < kGridColumns; ++col) {
                const float height = show.water.HeightField[gridIndex(col, row)];
                const int k = col - c.column;
                const bool inWindow = col >= 10 && col < 278 && row >= 43 && row < 85;
                const uint8_t v = inWindow && k >= 0 && k < g.width ? atlasAt(g.y + row - 43, g.x + k) : 0;
                if (v == 0) {
                    ASSERT_EQ(height, base) << c.ch << " at " << c.column << ", cell column " << col << " row " << row;
                    continue;
                }
                const auto known = heightOfInk.emplace(v, height).first;
                ASSERT_EQ(height, known->second)
                    << "ink " << int{v} << " of " << c.ch << " at " << c.column << ", cell column " << col << " row " << row;
            }
        }
    }

    // More ink presses deeper, full ink by the text's whole height of 4.
    ASSERT_GT(heightOfInk.size(), 10u);
    float previous = base;
    for (const auto& [ink, height] : heightOfInk) {
        EXPECT_GT(height, previous) << "ink " << int{ink};
        previous = height;
    }
    ASSERT_EQ(heightOfInk.count(255), 1u);
    EXPECT_EQ(heightOfInk[255], base + 4.0f);
}

TEST_F(ScrollerTest, StampOfAWideGlyphReachesBothWindowEdgesButNotBeyond)
{
    // M starts 5 columns left of the window and another M runs over its right edge.
    stampGlyph(show.water.HeightField, 5, 'M');
    stampGlyph(show.water.HeightField, 260, 'M');
    bool inkAt10 = false, inkAt277 = false;
    for (int r = 43; r < 85; ++r) {
        inkAt10 = inkAt10 || show.water.HeightField[gridIndex(10, r)] != 0.0f;
        inkAt277 = inkAt277 || show.water.HeightField[gridIndex(277, r)] != 0.0f;
        for (int c : {0, 9, 278, 287})
            EXPECT_EQ(show.water.HeightField[gridIndex(c, r)], 0.0f) << "column " << c;
    }
    EXPECT_TRUE(inkAt10);
    EXPECT_TRUE(inkAt277);
}

TEST_F(ScrollerTest, StampAddsFourTimesTheInkCoverage)
{
    // Full ink adds exactly 4 and every grey level close to 4 v / 255.
    const GlyphRecord& g = glyph('M');
    stampGlyph(show.water.HeightField, 100, 'M');
    int fullInk = 0;
    for (int r = 0; r < 42; ++r) {
        for (int k = 0; k < g.width; ++k) {
            const uint8_t v = atlasAt(g.y + r, g.x + k);
            const float h = show.water.HeightField[gridIndex(100 + k, 43 + r)];
            if (v == 255) {
                EXPECT_EQ(h, 4.0f);
                ++fullInk;
            }
            EXPECT_NEAR(h, 4.0 * v / 255.0, 2e-6) << "v " << int(v);
        }
    }
    EXPECT_GT(fullInk, 0);
}

TEST_F(ScrollerTest, DrawPassStampsTheTextOnAPausedFrameWithoutMovingIt)
{
    useText("AB" + kBlank);
    show.scroller.scrollPause = 500;
    stepScroller(10);
    EXPECT_EQ(show.scroller.scrollPause, 490);
    EXPECT_EQ(show.scroller.scrollX, 10 << 16);
    EXPECT_EQ(cursorIndex(), 0u);

    // The stamp is exactly A at column 10 and B one blank column after A's box.
    static float expected[kGridCells];
    std::memcpy(expected, show.water.HeightField, sizeof expected);
    show.water = WaterState{};
    stampGlyph(show.water.HeightField, 10, 'A');
    stampGlyph(show.water.HeightField, 10 + glyph('A').width + 1, 'B');
    EXPECT_EQ(std::memcmp(expected, show.water.HeightField, sizeof expected), 0);
    EXPECT_TRUE(windowHasInk(show));
}

TEST_F(ScrollerTest, FrameInWhichThePauseRunsOutMovesByTheWholeTime)
{
    useText("AB" + kBlank);
    show.scroller.scrollPause = 4;
    stepScroller(10);
    EXPECT_EQ(show.scroller.scrollPause, 0);
    EXPECT_EQ(show.scroller.scrollX, (10 << 16) - 10 * 8192);
}

TEST_F(ScrollerTest, TextMovesAnEighthOfAColumnEachMillisecond)
{
    useText("MM" + kBlank);
    stepScroller(8);
    EXPECT_EQ(show.scroller.scrollX, 9 << 16);
    stepScroller(3);
    EXPECT_EQ(show.scroller.scrollX, (9 << 16) - 3 * 8192);
    EXPECT_EQ(columnOf(show.scroller.scrollX), 8);
}

// A character leaves the cursor only once its column is negative and its box ends at
// column 10 or before. Moving in 1 ms steps (1/8 column), the drop must come at the
// first step where both hold.
TEST_F(ScrollerTest, CharacterIsDroppedOnlyWhenNegativeAndWhollyLeftOfTheWindow)
{
    for (char ch : {'`', '!', 'I', ' ', 'A', 'M'}) {
        useText(std::string(1, ch) + "A" + kBlank);
        const int32_t w = glyph(ch).width;
        int steps = 0;
        while (cursorIndex() == 0 && steps < 1000) {
            const int32_t before = show.scroller.scrollX;
            stepScroller(1);
            ++steps;
            const int32_t c = columnOf(before - 8192);
            const bool shouldDrop = c < 0 && c + w <= 10;
            ASSERT_EQ(cursorIndex() == 1, shouldDrop) << ch << " at column " << c;
        }
        EXPECT_EQ(cursorIndex(), 1u) << ch;
    }
}

TEST_F(ScrollerTest, NarrowCharacterThatLeftTheWindowStaysUntilItsColumnTurnsNegative)
{
    useText("`A" + kBlank);
    ASSERT_LE(glyph('`').width, 10);
    show.scroller.scrollX = 0;  // column 0: its box 0..4 is wholly left of the window, yet it stays
    stepScroller(0);
    EXPECT_EQ(cursorIndex(), 0u);
    stepScroller(1);  // column -1
    EXPECT_EQ(cursorIndex(), 1u);
    EXPECT_EQ(columnOf(show.scroller.scrollX), -1 + glyph('`').width + 1);
}

TEST_F(ScrollerTest, CursorColumnAfterADropCanBeEleven)
{
    // "!" is 12 wide: it drops at column -2, and the next character starts at -2 + 13.
    useText("!A" + kBlank);
    ASSERT_EQ(glyph('!').width, 12);
    ASSERT_TRUE(runUntilCursorPasses(0, 1));
    EXPECT_EQ(columnOf(show.scroller.scrollX), 11);
}

TEST_F(ScrollerTest, CharacterAfterACodeIsDrawnRightBehindTheCharacterBeforeIt)
{
    useText("A #b1# B" + kBlank);
    stepScroller(0);
    static float withCode[kGridCells];
    std::memcpy(withCode, show.water.HeightField, sizeof withCode);
    useText("A  B" + kBlank);
    show.water = WaterState{};
    stepScroller(0);
    EXPECT_EQ(std::memcmp(withCode, show.water.HeightField, sizeof withCode), 0);
}

TEST_F(ScrollerTest, PauseCodeSetsSecondsAndZeroSetsNone)
{
    struct Case {
        char digit;
        int32_t pause;
    };
    for (const Case& c : {Case{'0', 0}, Case{'3', 3000}, Case{'9', 9000}}) {
        useText(std::string("A #p") + c.digit + "# B" + kBlank);
        ASSERT_TRUE(runUntilCursorPasses(1, 10));
        EXPECT_EQ(cursorIndex(), 6u) << "the cursor stands on the character after the code";
        EXPECT_EQ(show.scroller.scrollPause, c.pause) << c.digit;
        const int32_t x = show.scroller.scrollX;
        stepScroller(10);
        if (c.pause == 0)
            EXPECT_EQ(show.scroller.scrollX, x - 10 * 8192) << "p0 leaves the text moving";
        else
            EXPECT_EQ(show.scroller.scrollX, x) << "the pause starts to count on the next frame";
    }
}

TEST_F(ScrollerTest, BathCodeTakesEffectWhenTheCharacterBeforeItLeaves)
{
    useText("AB #b1# C" + kBlank);
    bool sawB = false;
    for (int frame = 0; frame < 1000 && cursorIndex() < 3; ++frame) {
        EXPECT_EQ(show.bathVariant, 0);
        sawB = sawB || cursorIndex() == 1;
        stepScroller(10);
    }
    EXPECT_TRUE(sawB);
    EXPECT_EQ(show.bathVariant, 1);
    EXPECT_EQ(show.scroller.scrollText[cursorIndex()], ' ');
    EXPECT_EQ(cursorIndex(), 7u);
}

TEST_F(ScrollerTest, OneLongFrameDropsSeveralCharactersAndAppliesEveryCode)
{
    // 2 s move the text 250 columns: A, the pause, B, the bath switch, C and D all go in one
    // frame, and the pause set on the way does not stop the drop loop.
    useText("A #p3# B #b1# C #q1# D" + kBlank);
    stepScroller(2000);
    EXPECT_EQ(show.scroller.scrollPause, 3000);
    EXPECT_EQ(show.bathVariant, 1);
    EXPECT_GT(cursorIndex(), ownText.find('D'));
    EXPECT_EQ(show.scroller.scrollText[cursorIndex()], ' ');
    const int32_t c = columnOf(show.scroller.scrollX);
    EXPECT_TRUE(c >= 0 || 10 - c < glyph(' ').width) << "the cursor's character still reaches the window";
    // The next frame stands still.
    const int32_t x = show.scroller.scrollX;
    stepScroller(10);
    EXPECT_EQ(show.scroller.scrollX, x);
}

// A frame of minutes: the machine was suspended, or the demo stopped in a debugger.
TEST_F(ScrollerTest, AFrameOfMinutesMovesTheTextByAllOfThem)
{
    // The built-in text reaches its end code about 233 s in: five minutes at once end the show.
    stepScroller(300000);
    EXPECT_TRUE(show.showEnded);

    // Without codes on the way, one long frame lands where the same time in two frames does.
    std::string letters;
    for (int i = 0; i < 4000; ++i)
        letters += static_cast<char>('A' + i % 26);
    useText(letters + kBlank);
    stepScroller(270000);
    const int32_t x = show.scroller.scrollX;
    const size_t cursor = cursorIndex();
    useText(letters + kBlank);
    stepScroller(135000);
    stepScroller(135000);
    EXPECT_EQ(show.scroller.scrollX, x);
    EXPECT_EQ(cursorIndex(), cursor);
    EXPECT_GT(cursor, 1000u);
}

TEST_F(ScrollerTest, EndCodeEndsTheShowAndStopsTheDropLoopAtOnce)
{
    useText("A #x# B #b1# C" + kBlank);
    stepScroller(2000);
    EXPECT_TRUE(show.showEnded);
    EXPECT_EQ(show.bathVariant, 0) << "no code behind the end code is applied";
    EXPECT_EQ(cursorIndex(), 2u) << "the cursor is left at the end code";
}

TEST_F(ScrollerTest, TextWithoutAnEndCodeStartsAgainAtTheTerminator)
{
    useText("AB" + kBlank);
    const size_t length = ownText.size();
    size_t last = 0;
    int frames = 0;
    while (frames < 10000) {
        last = cursorIndex();
        stepScroller(10);
        ++frames;
        if (cursorIndex() < last)
            break;
    }
    EXPECT_EQ(last, length - 1);
    EXPECT_EQ(cursorIndex(), 0u);
    EXPECT_FALSE(show.showEnded);
}

TEST_F(ScrollerTest, DrawPassNearTheTerminatorGoesOnWithTheTextsStart)
{
    // With the cursor on the last blank the window shows the text again from its start.
    useText("AB" + kBlank);
    show.scroller.scrollCursor = show.scroller.scrollText + ownText.size() - 1;
    show.scroller.scrollX = 20 << 16;
    stepScroller(0);
    static float drawn[kGridCells];
    std::memcpy(drawn, show.water.HeightField, sizeof drawn);
    show.water = WaterState{};
    const int32_t a = 20 + glyph(' ').width + 1;
    stampGlyph(show.water.HeightField, a, 'A');
    stampGlyph(show.water.HeightField, a + glyph('A').width + 1, 'B');
    EXPECT_EQ(std::memcmp(drawn, show.water.HeightField, sizeof drawn), 0);
}

// Codes and characters the tables do not cover are passed over rather than indexing past them.
TEST_F(ScrollerTest, BathCodesForBathsThatDoNotExistAreIgnored)
{
    for (const char* code : {"#b2#", "#b9#", "#b/#", "#b#"}) {
        SCOPED_TRACE(code);
        useText(std::string("A ") + code + " B #b1# C" + kBlank);
        stepScroller(2000);
        EXPECT_EQ(show.bathVariant, 1) << "the codes after it still apply";
        EXPECT_FALSE(show.showEnded);
        useText(std::string("A ") + code + " B" + kBlank);
        stepScroller(2000);
        EXPECT_EQ(show.bathVariant, 0);
    }
}

TEST_F(ScrollerTest, CharactersWithoutAGlyphStampNothingAndTakeOneColumn)
{
    for (const char ch : {'\x01', '\x1f', '\x80', '\xff'}) {
        SCOPED_TRACE(static_cast<int>(static_cast<unsigned char>(ch)));
        show.water = WaterState{};
        EXPECT_EQ(stampGlyph(show.water.HeightField, 20, ch), 0);
        for (float h : show.water.HeightField)
            ASSERT_EQ(h, 0.0f);

        // "M?M" with ? unknown stamps as "M" and "M" two columns apart (one for ?, one gap).
        useText(std::string("M") + ch + "M" + kBlank);
        stepScroller(0);
        static float withUnknown[kGridCells];
        std::memcpy(withUnknown, show.water.HeightField, sizeof withUnknown);
        show.water = WaterState{};
        const int32_t w = glyph('M').width;
        stampGlyph(show.water.HeightField, 10, 'M');
        stampGlyph(show.water.HeightField, 10 + w + 2, 'M');
        EXPECT_EQ(std::memcmp(withUnknown, show.water.HeightField, sizeof withUnknown), 0);

        // Dropping it at the left edge moves on by one column, like an empty glyph.
        useText(std::string(1, ch) + "MB" + kBlank);
        show.scroller.scrollX = -(2 << 16);
        stepScroller(0);
        EXPECT_EQ(cursorIndex(), 1u);
        EXPECT_EQ(show.scroller.scrollX, -(1 << 16));
    }
}

TEST_F(ScrollerTest, AnUnclosedCodeEndsAtTheTextsEnd)
{
    useText("AB #p3");
    for (int frame = 0; frame < 300; ++frame)
        stepScroller(10);
    EXPECT_FALSE(show.showEnded);
    EXPECT_LE(cursorIndex(), ownText.size());
}

}  // namespace
