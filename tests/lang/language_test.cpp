// The shown language: catalogues found in the game folder's lang/LL/, a
// translated text and a missing one, the program's own texts and message
// boxes, and Simplified Chinese by OpenCC's Taiwan phrases.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "lang/language.h"
#include "lang/po_context.h"
#include "platform/big5.h"
#include "platform/files.h"
#include "tests/lang/catalogue_fixture.h"

namespace {

class LanguageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        game = MakeTempDir();
        ASSERT_TRUE(SetGameDirectory(game));
    }
    void TearDown() override { StopLanguage(); }
    void Catalogue(const std::string& language, const char* file, const std::string& entries) {
        std::filesystem::create_directories(game + "/lang/" + language);
        ASSERT_TRUE(WriteCatalogue(game + "/lang/" + language + "/" + file, entries));
    }
    std::string game;
};

TEST_F(LanguageTest, TheGamesOwnTextIsTheSameBytes) {
    ASSERT_TRUE(StartLanguage(""));
    const char* text = B5("你好");
    EXPECT_EQ(GameText("x|y|1", text), text);
    EXPECT_FALSE(ShownAsUtf8());
    EXPECT_STREQ(OwnText("失敗"), B5("失敗"));
    EXPECT_EQ(ShownFromBig5(B5("小白")), B5("小白"));
    EXPECT_TRUE(StartLanguage("zh_TW"));
    EXPECT_FALSE(ShownAsUtf8());
}

TEST_F(LanguageTest, ATranslatedTextAndAMissingOne) {
    std::string ctx = StoryTextContext("story\\STORY.sty", B5("第一天"), 2);
    EXPECT_EQ(ctx, "story.sty|第一天|2");
    Catalogue("en", "game.mo",
              PoEntry(ctx, "長老：「醒啦？」\\n[BN]AAAAAAAA", "Elder: 「Awake?」\\n[BN]AAAAAAAA") +
                  PoEntry(ItemDescriptionContext(B5("露水")), "露珠", "Dew drops."));
    Catalogue("en", "yunmira.mo",
              PoEntry("", "失敗", "Failed") + PoEntry("", "沒有%s這張圖", "No picture %s"));
    ASSERT_TRUE(StartLanguage("en_GB.UTF-8")) << "en_GB falls back to en";
    EXPECT_EQ(LanguageCode(), "en_GB");
    EXPECT_TRUE(ShownAsUtf8());
    EXPECT_TRUE(ShownInWords());
    // The game's CR LF is the catalogue's LF; the translation is used as
    // the translator wrote it.
    EXPECT_STREQ(GameText(ctx, B5("長老：「醒啦？」\r\n[BN]AAAAAAAA")),
                 "Elder: 「Awake?」\n[BN]AAAAAAAA");
    // The same words in another place, and words without a translation,
    // are shown as the original, in UTF-8.
    EXPECT_STREQ(GameText("story.sty|第一天|3", B5("長老：「醒啦？」\r\n[BN]AAAAAAAA")),
                 "長老：「醒啦？」\n[BN]AAAAAAAA");
    EXPECT_STREQ(GameText(ctx, B5("別的")), "別的");
    EXPECT_STREQ(GameText(ItemDescriptionContext(B5("露水")), B5("露珠")), "Dew drops.");
    // A pointer given out stays valid while more texts are shown.
    const char* kept = GameText(ctx, B5("別的"));
    for (int i = 0; i < 200; ++i)
        GameText("n|" + std::to_string(i), B5("別的"));
    EXPECT_STREQ(kept, "別的");
    EXPECT_STREQ(OwnText("失敗"), "Failed");
    EXPECT_STREQ(OwnText("今天要去哪裡？"), "今天要去哪裡？");
    EXPECT_EQ(ShownMessage("失敗"), "Failed");
    EXPECT_EQ(ShownMessage("沒有ab.png這張圖"), "No picture ab.png")
        << "a message made from a template";
    EXPECT_EQ(ShownMessage("沒有"), "沒有");
    std::vector<std::string> offered = AvailableLanguages();
    EXPECT_EQ(offered, (std::vector<std::string>{"en", "zh_CN"}));
}

// Some of the program's texts are printf formats: a catalogue (a game
// folder may bring its own) whose translation asks for other arguments is
// not used, and the original is shown instead.
TEST_F(LanguageTest, AFormatsTranslationIsUsedOnlyWithTheSameDirectives) {
    struct Case {
        const char* original;
        const char* translation;
        bool used;
    } cases[] = {
        {"%4.4d年%2.2d月%2.2d日 %2.2d:%2.2d", "%4.4d-%2.2d-%2.2d %2.2d:%2.2d", true},
        {"（%s是熱鍵，不可用）", " (%s is a hot key, 100%% taken)", true},
        {"%2.2d:%2.2d", "%s:%s", false},
        {"第%d天", "day %d%n", false},
        {"第%d夜", "night %*d", false},
        {"第%d年", "year %1$d", false},
        {"第%d月", "month %", false},
        {"第%d週", "week", false},
        {"%s和%s", "%s", false},
    };
    std::string entries;
    for (const Case& c : cases)
        entries += PoEntry("", c.original, c.translation);
    Catalogue("en", "yunmira.mo", entries + PoEntry("", "失敗", "100% failed"));
    ASSERT_TRUE(StartLanguage("en"));
    for (const Case& c : cases)
        EXPECT_STREQ(OwnText(c.original), c.used ? c.translation : c.original)
            << c.original << " -> " << c.translation;
    EXPECT_STREQ(OwnText("失敗"), "100% failed") << "a text without '%' is no format";
}

TEST_F(LanguageTest, ALanguageWithoutTranslationOrADamagedOneIsRefused) {
    EXPECT_FALSE(StartLanguage("fr"));
    EXPECT_FALSE(ShownAsUtf8());
    std::filesystem::create_directories(game + "/lang/de");
    WriteTextFile(game + "/lang/de/game.mo", "not a catalogue at all");
    EXPECT_FALSE(StartLanguage("de"));
    EXPECT_FALSE(ShownAsUtf8());
}

// A catalogue of the game folder is read as the game's files are: through a
// link inside the folder, never through one out of it, never from a FIFO.
TEST_F(LanguageTest, ACatalogueLinkedFromOutsideOrAFifoIsNotUsed) {
    std::string outside = MakeTempDir();
    ASSERT_TRUE(WriteCatalogue(outside + "/game.mo", PoEntry("a|b|1", "甲", "A")));
    std::filesystem::create_directories(game + "/lang/fr");
    std::filesystem::create_symlink(outside + "/game.mo", game + "/lang/fr/game.mo");
    EXPECT_FALSE(StartLanguage("fr"));
    std::filesystem::create_directories(game + "/lang/de");
    ASSERT_EQ(mkfifo((game + "/lang/de/game.mo").c_str(), 0600), 0);
    EXPECT_FALSE(StartLanguage("de"));
    std::filesystem::copy_file(outside + "/game.mo", game + "/shared.mo");
    std::filesystem::create_directories(game + "/lang/it");
    std::filesystem::create_symlink("../../shared.mo", game + "/lang/it/game.mo");
    EXPECT_TRUE(StartLanguage("it"));
}

TEST_F(LanguageTest, SimplifiedChineseByTaiwanPhrases) {
    ASSERT_TRUE(StartLanguage("zh_CN"));
    EXPECT_TRUE(ShownAsUtf8());
    EXPECT_FALSE(ShownInWords());
    struct Case {
        const char* traditional;
        const char* simplified;
    } cases[] = {
        // Phrases whose mainland form is another word, not the same
        // characters simplified.
        {"軟體", "软件"},
        {"滑鼠", "鼠标"},
        {"記憶體", "内存"},
        // Characters simplified one by one, the marks and the page and name
        // marks kept.
        {"靈狐「說話」[BN]AAAAAAAA＜月光石＞“蹇山”", "灵狐「说话」[BN]AAAAAAAA＜月光石＞“蹇山”"},
        {"頭髮乾淨", "头发干净"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(GameText("ctx", B5(c.traditional)), c.simplified) << c.traditional;
    EXPECT_STREQ(OwnText("今天要去哪裡？"), "今天要去哪里？");
    EXPECT_EQ(ShownFromBig5(B5("小靈")), "小灵");
    EXPECT_EQ(ShownMessage("沒有這個事件"), "没有这个事件");
}

} // namespace
