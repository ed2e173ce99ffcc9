// A stranger's demo folder through the game binary, headless: FIFOs under
// the names of slots, a backup, the quick save, the gallery record and the
// port's settings, and a slot that is a link to a save outside the folder.
// The game starts, lists the slots without reading through the link or
// waiting on a FIFO, and its saves replace what had the names.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "tests/flows/demo_game.h"
#include "tests/support/support.h"

namespace {

namespace fs = std::filesystem;
using namespace demo_flow;

bool IsRegular(const std::string& path) {
    return fs::symlink_status(path).type() == fs::file_type::regular;
}

} // namespace

TEST(HostileFolderFlow, FifosAndALinkOutAreNeitherReadNorWrittenThrough) {
    std::string error;
    const std::string& demo = DemoGame(&error);
    ASSERT_EQ(error, "");
    std::string game = MakeTempDir() + "/demo", outside = MakeTempDir(), home = MakeTempDir();
    fs::copy(demo, game, fs::copy_options::recursive);
    // (What the other plays of the demo's folder left there.)
    for (const char* f : {"f00.sav", "f00.sav.bak", "f10.sav", "image.see"})
        fs::remove(game + "/" + f);
    WriteTextFile(outside + "/slot.txt", "name \"外人\"\nlevel 9\nManaLevel 9\n");
    ASSERT_EQ(RunProgram(ToolBinary(), {"save", "build", outside + "/slot.txt", outside + "/x.sav"})
                  .exitCode,
              0);
    std::string slot = ReadTextFile(outside + "/x.sav");
    fs::create_symlink(outside + "/x.sav", game + "/f00.sav");
    WriteTextFile(game + "/f02.sav", "damaged");
    for (const char* f : {"f01.sav", "f02.sav.bak", "quick.sav", "image.see"})
        ASSERT_EQ(mkfifo((game + "/" + f).c_str(), 0600), 0) << f;
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    RunResult paths = RunProgram(GameBinary(), {"--paths", game});
    std::string own = paths.out.substr(paths.out.find("per-game folder: ") + 17);
    own = own.substr(0, own.find('\n'));
    fs::create_directories(own);
    ASSERT_EQ(mkfifo((own + "/yunmira.cfg").c_str(), 0600), 0);

    // The load screen from the title, then a new game: slot 0 saved from
    // its first dialogue page, and a quick save.
    std::string script = Title + "click 300 220\nuntil LoadScreenStep\nstate -\n" +
                         "click 540 435\nuntil FrameProc\nuntil-step TitleStep\n" + NameTheFox +
                         ToTheSaveScreen + "click 100 100\nuntil StoryScreen\n" + Press("F2") +
                         "state -\n";
    std::string scriptPath = MakeTempDir() + "/script.txt";
    WriteTextFile(scriptPath, script);
    RunResult r = RunProgram("/usr/bin/timeout", {"60", GameBinary(), "--headless", "--seed", "7",
                                                  "--script", scriptPath, game});
    unsetenv("XDG_DATA_HOME");
    ASSERT_NE(r.exitCode, 124) << "the game waited on a FIFO";
    ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
    std::vector<std::string> s = StateLines(r.out);
    ASSERT_EQ(s.size(), 2u) << r.out << r.err;

    // Slot 0 (the link out) and slot 1 (a FIFO) show as empty; slot 2's
    // FIFO backup was refused, not waited on.
    EXPECT_EQ(JsonKey(s[0], "screen"), "\"LoadScreenStep\"");
    EXPECT_EQ(JsonKey(s[0], "slots").substr(0, 11), "[null,null,") << s[0];
    EXPECT_EQ(JsonKey(s[1], "screen"), "\"StoryScreen\"");
    EXPECT_EQ(JsonKey(s[1], "notice"), "\"快速存檔完成\"");
    EXPECT_EQ(JsonKey(s[1], "messages"), "[]") << r.err;
    EXPECT_TRUE(IsRegular(game + "/f00.sav"));
    EXPECT_TRUE(IsRegular(game + "/quick.sav"));
    EXPECT_EQ(ReadTextFile(outside + "/x.sav"), slot) << "the save outside changed";
    EXPECT_EQ(fs::symlink_status(game + "/f01.sav").type(), fs::file_type::fifo);
}
