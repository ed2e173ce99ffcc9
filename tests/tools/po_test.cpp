// yunmira-tool po on the demo: the template holds every text a player reads
// once with its context, the demo's English translation and the program's
// own catalogue translate every string of their templates, po check measures
// a translation and po update merges a new template.
#include <gtest/gtest.h>

#include <filesystem>
#include <list>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "lang/po_context.h"
#include "platform/big5.h"
#include "story/event_runner.h"
#include "story/shown_text.h"
#include "story/story_file.h"
#include "tests/support/support.h"

namespace {

namespace fs = std::filesystem;

// The (context, msgid) pairs of a PO file, in order, with their msgstr.
struct PoEntries {
    std::vector<std::pair<std::string, std::string>> keys;
    std::vector<std::string> translations;
};

std::string Unquote(const std::string& lines) {
    std::string out;
    std::regex part("\"((?:[^\"\\\\]|\\\\.)*)\"");
    for (std::sregex_iterator it(lines.begin(), lines.end(), part), end; it != end; ++it) {
        std::string s = (*it)[1];
        for (size_t i = 0; i < s.size(); ++i) {
            if (s[i] != '\\' || i + 1 >= s.size()) {
                out += s[i];
                continue;
            }
            char c = s[++i];
            out += c == 'n' ? '\n' : c == 'r' ? '\r' : c == 't' ? '\t' : c;
        }
    }
    return out;
}

PoEntries ReadPo(const std::string& path) {
    PoEntries out;
    std::string text = ReadTextFile(path);
    std::regex entry("(?:msgctxt ((?:\"[^\\n]*\"\\n)+))?msgid ((?:\"[^\\n]*\"\\n)+)"
                     "msgstr ((?:\"[^\\n]*\"\\n?)+)");
    for (std::sregex_iterator it(text.begin(), text.end(), entry), end; it != end; ++it) {
        std::string id = Unquote((*it)[2]);
        if (id.empty()) continue; // the header
        out.keys.emplace_back(Unquote((*it)[1]), id);
        out.translations.push_back(Unquote((*it)[3]));
    }
    return out;
}

std::string Scratch() {
    static const std::string dir = MakeTempDir();
    return dir;
}

TEST(PoTool, TheTemplateHoldsEveryTextOfTheDemoOnceWithItsContext) {
    std::string pot = Scratch() + "/demo.pot";
    RunResult r = RunProgram(ToolBinary(), {"po", "extract", BuiltDemo(), pot});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(RunProgram("/usr/bin/msgfmt", {"--check", "-o", "/dev/null", pot}).exitCode, 0);
    PoEntries entries = ReadPo(pot);
    std::set<std::pair<std::string, std::string>> inTemplate(entries.keys.begin(),
                                                             entries.keys.end());
    EXPECT_EQ(inTemplate.size(), entries.keys.size()) << "an entry stands twice";
    // Every dialogue page and choice row of every story file, read the way
    // the game reads it, is there with its file, event and number.
    size_t texts = 0;
    for (const auto& f : fs::directory_iterator(BuiltDemo() + "/story")) {
        if (f.path().extension() != ".sty") continue;
        std::string bytes = ReadTextFile(f.path().string());
        std::list<StoryEvent> events;
        uint32_t header = 0;
        ASSERT_TRUE(
            ParseStoryFile(std::vector<uint8_t>(bytes.begin(), bytes.end()), &header, &events));
        for (StoryEvent& e : events) {
            e.File = "story\\" + f.path().filename().string();
            for (const EventCommand& c : e.Commands) {
                if (!IsReadStoryText(c) || PayloadText(&c).empty()) continue;
                ++texts;
                auto key =
                    std::make_pair(StoryTextContextOf(e, &c), CatalogueText(PayloadText(&c)));
                EXPECT_TRUE(inTemplate.count(key)) << key.first;
            }
        }
    }
    EXPECT_GT(texts, 200u);
    // The item descriptions come after the story's texts.
    size_t descriptions = 0;
    for (const auto& [context, id] : entries.keys)
        descriptions += context.rfind("prop.pro|description|", 0) == 0;
    EXPECT_EQ(descriptions, 12u);
    EXPECT_EQ(entries.keys.size(), texts + descriptions);
}

// msgfmt's own count of a translation merged with the current template:
// every string translated, none fuzzy.
void ExpectAllTranslated(const std::string& po, const std::string& pot) {
    std::string merged = Scratch() + "/" + fs::path(po).filename().string() + ".merged";
    RunResult m = RunProgram("/usr/bin/msgmerge", {"--quiet", "-o", merged, po, pot});
    ASSERT_EQ(m.exitCode, 0) << m.err;
    RunResult stats =
        RunProgram("/usr/bin/msgfmt", {"--check", "--statistics", "-o", "/dev/null", merged});
    ASSERT_EQ(stats.exitCode, 0) << stats.err;
    size_t count = ReadPo(pot).keys.size();
    EXPECT_NE(stats.err.find(std::to_string(count) + " translated messages."), std::string::npos)
        << po << ": " << stats.err;
    EXPECT_EQ(stats.err.find("fuzzy"), std::string::npos) << stats.err;
    EXPECT_EQ(stats.err.find("untranslated"), std::string::npos) << stats.err;
}

TEST(PoTool, TheEnglishCataloguesTranslateEveryString) {
    std::string pot = Scratch() + "/demo-all.pot";
    ASSERT_EQ(RunProgram(ToolBinary(), {"po", "extract", BuiltDemo(), pot}).exitCode, 0);
    ExpectAllTranslated(SourceDirectory() + "/data/demo/lang/en.po", pot);
    std::string own =
        fs::path(ToolBinary()).parent_path().parent_path().string() + "/po/yunmira.pot";
    ExpectAllTranslated(SourceDirectory() + "/po/en.po", own);
}

TEST(PoTool, CheckMeasuresEveryTranslatedText) {
    std::string english = SourceDirectory() + "/data/demo/lang/en.po";
    RunResult good = RunProgram(ToolBinary(), {"po", "check", BuiltDemo(), english, "en"});
    EXPECT_EQ(good.exitCode, 0) << good.out << good.err;
    EXPECT_NE(good.out.find("0 do not fit"), std::string::npos) << good.out;
    RunResult simplified = RunProgram(ToolBinary(), {"po", "check", BuiltDemo(), "-", "zh_CN"});
    EXPECT_EQ(simplified.exitCode, 0) << simplified.out << simplified.err;
    // A page too long for the box, a choice row too wide for it and a
    // description too long for its panels.
    std::string text = ReadTextFile(english);
    std::string longer(600, 'x');
    for (size_t i = 0; i < longer.size(); i += 9)
        longer[i] = ' ';
    auto replace = [&](const std::string& from, const std::string& to) {
        size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    };
    replace("msgstr \"Elder: 「Good morning, AAAAAAAA. Did you sleep well?」",
            "msgstr \"Elder: " + longer);
    replace("msgstr \"◆Leave it to me!\"", "msgstr \"◆" + longer.substr(0, 80) + "\"");
    replace("Glows faintly, brightest at full moon.", longer);
    std::string bad = Scratch() + "/bad.po";
    WriteTextFile(bad, text);
    RunResult r = RunProgram(ToolBinary(), {"po", "check", BuiltDemo(), bad, "en"});
    EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
    EXPECT_NE(r.out.find("story.sty|第二天早上|1: page 1 does not fit"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("story.sty|第二天早上|8: the choice row is"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("prop.pro|description|月光石: the description does not fit"),
              std::string::npos)
        << r.out;
}

TEST(PoTool, UpdateKeepsTranslationsAndAddsNewTexts) {
    std::string old = Scratch() + "/old.po", pot = Scratch() + "/new.pot",
                out = Scratch() + "/up.po";
    const char* header = "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n";
    WriteTextFile(old,
                  std::string(header) + "msgctxt \"a|b|1\"\nmsgid \"你好\"\nmsgstr \"Hello\"\n");
    WriteTextFile(pot, std::string(header) + "msgctxt \"a|b|1\"\nmsgid \"你好\"\nmsgstr \"\"\n\n" +
                           "msgctxt \"a|b|2\"\nmsgid \"再見\"\nmsgstr \"\"\n");
    RunResult r = RunProgram(ToolBinary(), {"po", "update", old, pot, out});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    PoEntries merged = ReadPo(out);
    ASSERT_EQ(merged.keys.size(), 2u);
    EXPECT_EQ(merged.translations[0], "Hello");
    EXPECT_EQ(merged.keys[1].second, "再見");
    EXPECT_EQ(merged.translations[1], "");
}

} // namespace
