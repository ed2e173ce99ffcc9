// Where libunibreak lets a line end, through the one interface the game uses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lang/line_breaks.h"

namespace {

// The text cut at every place a line may end, joined with "|".
std::string Cut(const std::string& text, const char* language) {
    std::vector<char> breaks;
    FindLineBreaks(text.data(), text.size(), language, &breaks);
    EXPECT_EQ(breaks.size(), text.size());
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        out += text[i];
        if (breaks[i] != LineBreakNone && i + 1 < text.size()) out += '|';
    }
    return out;
}

TEST(LineBreaks, WordsCharactersAndMarks) {
    struct Case {
        const char* text;
        const char* language;
        const char* cut;
    } cases[] = {
        {"The fox sleeps.", "en", "The |fox |sleeps."}, {"well-known", "en", "well-|known"},
        {"“Go!” she said", "en", "“Go!” |she |said"},   {"你好世界", "zh", "你|好|世|界"},
        {"他說「走吧」。", "zh", "他|說|「走|吧」。"},  {"A\nB", "en", "A\n|B"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Cut(c.text, c.language), c.cut) << c.text;
    std::vector<char> none;
    FindLineBreaks("", 0, "en", &none);
    EXPECT_TRUE(none.empty());
}

} // namespace
