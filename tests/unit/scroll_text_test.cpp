// The built-in scroll text: its layout and the rules the scroller relies on.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "test_show.h"

#include "data/asset_data.h"
#include "data/font.h"
#include "show/scroller.h"

namespace {

struct Code {
    size_t at;         // index of the opening number sign
    std::string text;  // the code with both number signs
};

// Every code of the text: a number sign, a letter, for "p" and "b" a digit, a closing sign.
std::vector<Code> codesOf(const std::string& text)
{
    std::vector<Code> codes;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '#')
            continue;
        const size_t close = text.find('#', i + 1);
        if (close == std::string::npos) {
            codes.push_back({i, text.substr(i)});
            break;
        }
        codes.push_back({i, text.substr(i, close - i + 1)});
        i = close;
    }
    return codes;
}

bool isPlainMessageChar(char c)
{
    return c == ' ' || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || std::strchr(".,!:_", c) != nullptr;
}

class BuiltinScrollText : public ShowTest {
protected:
    const std::string text{reinterpret_cast<const char*>(kabrinoAsset_scroll_text_txt)};
};

TEST_F(BuiltinScrollText, IsTheEmbeddedTextOf1338Characters)
{
    EXPECT_EQ(kabrinoAsset_scroll_text_txt_size, 1338u);
    EXPECT_EQ(text.size(), 1338u) << "no NUL inside the text, one behind it";
    EXPECT_EQ(show.scroller.scrollText, reinterpret_cast<const char*>(kabrinoAsset_scroll_text_txt));
}

TEST_F(BuiltinScrollText, HasTheLayoutOfTheShow)
{
    EXPECT_EQ(text.substr(0, 42), " #b0#" + std::string(37, ' '));
    EXPECT_NE(text[42], ' ') << "the message starts right after the 37 blanks";
    const std::vector<Code> codes = codesOf(text);
    const std::vector<std::pair<size_t, std::string>> expected = {
        {1, "#b0#"}, {64, "#p2#"}, {494, "#b1#"}, {576, "#p2#"}, {612, "#p2#"}, {1242, "#x#"},
    };
    ASSERT_EQ(codes.size(), expected.size());
    for (size_t i = 0; i < codes.size(); ++i) {
        EXPECT_EQ(codes[i].at, expected[i].first);
        EXPECT_EQ(codes[i].text, expected[i].second);
        EXPECT_EQ(text[codes[i].at - 1], ' ') << codes[i].text << " has a blank before it";
        EXPECT_EQ(text[codes[i].at + codes[i].text.size()], ' ') << codes[i].text << " has a blank after it";
    }
    EXPECT_EQ(text.substr(1245), std::string(93, ' ')) << "93 blanks after the end code";
}

TEST_F(BuiltinScrollText, MessageIsUpperCaseWithFewMarks)
{
    const std::vector<Code> codes = codesOf(text);
    size_t next = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (next < codes.size() && i == codes[next].at) {
            i += codes[next].text.size() - 1;
            ++next;
            continue;
        }
        EXPECT_TRUE(isPlainMessageChar(text[i])) << "character " << i << " '" << text[i] << "'";
    }
    for (char c : text) {
        EXPECT_GE(c, 32);
        EXPECT_LE(c, 120);
    }
}

// The five rules every scroll text must obey, checked as the scroller relies on them.
TEST_F(BuiltinScrollText, ObeysTheRulesTheScrollerReliesOn)
{
    // 1. It begins with a plain character.
    ASSERT_FALSE(text.empty());
    EXPECT_NE(text[0], '#');

    const std::vector<Code> codes = codesOf(text);
    ASSERT_FALSE(codes.empty());
    for (const Code& code : codes) {
        // 2. Closed by a number sign and followed by a plain character.
        ASSERT_GE(code.text.size(), 3u) << code.text;
        EXPECT_EQ(code.text.back(), '#') << "unclosed code at " << code.at;
        const size_t after = code.at + code.text.size();
        ASSERT_LT(after, text.size()) << "a code right before the terminator";
        EXPECT_NE(text[after], '#') << "a code right behind another at " << code.at;
        // 4. Digits the tables and the pause allow.
        const char letter = code.text[1];
        if (letter == 'b') {
            EXPECT_EQ(code.text.size(), 4u);
            EXPECT_TRUE(code.text[2] == '0' || code.text[2] == '1') << code.text;
        } else if (letter == 'p') {
            EXPECT_EQ(code.text.size(), 4u);
            EXPECT_TRUE(code.text[2] >= '0' && code.text[2] <= '9') << code.text;
        }
    }

    // 3. Only characters 32 to 127, each with a glyph record.
    for (size_t i = 0; i < text.size(); ++i) {
        const int c = static_cast<unsigned char>(text[i]);
        EXPECT_TRUE(c >= kFirstGlyphChar && c < kFirstGlyphChar + kGlyphRecordCount) << "character " << i;
    }

    // 5. Behind the last code, blank text wider than the window's 268 columns.
    const Code& last = codes.back();
    const size_t tail = last.at + last.text.size();
    int columns = 0;
    for (size_t i = tail; i < text.size(); ++i) {
        EXPECT_EQ(text[i], ' ') << "character " << i;
        columns += builtinGlyphTable()[text[i] - kFirstGlyphChar].width + 1;
    }
    EXPECT_GT(columns, kScrollEndColumn - kScrollFirstColumn);
    EXPECT_EQ(columns, 93 * 14);
}

}  // namespace
