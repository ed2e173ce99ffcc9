// The programs' command lines: help and version, one line and exit 2 for a
// bad option or a missing game folder, and the data check on the demo with
// files taken away or damaged.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "tests/support/support.h"

namespace fs = std::filesystem;

namespace {

// yunmira-tool's path comes from ToolBinary(); the other two programs are looked for in the
// directory that holds the game binary.
std::string Program(const char* name) {
    std::string dir = fs::path(GameBinary()).parent_path().string();
    if (std::string(name) == "yunmira-tool") return ToolBinary();
    return dir + "/" + name;
}

// A copy of the build's demo game, to be damaged.
std::string DemoCopy() {
    // The first parent_path() drops the binary's name and the second its directory, so a game at
    // /b/src/yunmira gives /b/demo.
    std::string built = fs::path(GameBinary()).parent_path().parent_path().string() + "/demo";
    std::string copy = MakeTempDir() + "/demo";
    // Without the recursive option, fs::copy takes just the files directly in the folder, and img,
    // wav, story and the other subfolders would be left behind.
    fs::copy(built, copy, fs::copy_options::recursive);
    return copy;
}

// Counts newline characters, so a message without a final newline gives 0. A result of 1 thus also
// tells that the line was ended.
int Lines(const std::string& text) {
    int n = 0;
    for (char c : text)
        n += c == '\n';
    return n;
}

} // namespace

TEST(CommandLine, HelpVersionAndBadOptions) {
    for (const char* p : {"yunmira", "yunmira-setup", "yunmira-tool"}) {
        RunResult help = RunProgram(Program(p), {"--help"});
        EXPECT_EQ(help.exitCode, 0) << p;
        EXPECT_NE(help.out.find("usage: " + std::string(p)), std::string::npos) << p;
        RunResult version = RunProgram(Program(p), {"--version"});
        EXPECT_EQ(version.exitCode, 0) << p;
        // rfind with position 0 can match at the very start alone, which makes it a prefix test.
        // The space after the name keeps "yunmira-setup 1" from passing for "yunmira".
        EXPECT_EQ(version.out.rfind(std::string(p) + " ", 0), 0u) << version.out;
        RunResult bad = RunProgram(Program(p), {"--no-such-option"});
        EXPECT_EQ(bad.exitCode, 2) << p;
        // One newline means that the error isn't followed by the usage text.
        EXPECT_EQ(Lines(bad.err), 1) << p << ": " << bad.err;
        EXPECT_NE(bad.err.find("--no-such-option"), std::string::npos) << bad.err;
    }
    for (const char* p : {"yunmira", "yunmira-setup"}) {
        // The first list spells out its type because the loop's element type is deduced from it;
        // bare braces give the compiler nothing to deduce from.
        for (std::vector<std::string> args : {std::vector<std::string>{"/no/such/folder"},
                                              {"--check-data", "/no/such/folder"},
                                              {"--headless", "/no/such/folder"}}) {
            // The rows with an option are for the game alone, so the setup program runs once, with
            // the bare folder, and the game three times.
            if (std::string(p) == "yunmira-setup" && args.size() > 1) continue;
            RunResult r = RunProgram(Program(p), args);
            EXPECT_EQ(r.exitCode, 2) << p;
            EXPECT_EQ(Lines(r.err), 1) << r.err;
            EXPECT_NE(r.err.find("/no/such/folder"), std::string::npos) << r.err;
            EXPECT_EQ(r.out, "");
        }
    }
}

// The baseline for the damage tests below: as the untouched copy gives no output and exit 0, a
// line reported there comes from the damage done.
TEST(CommandLine, DataCheckIsQuietOnTheDemo) {
    RunResult r = RunProgram(GameBinary(), {"--check-data", DemoCopy()});
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
}

TEST(CommandLine, DataCheckNamesEachMissingOrDamagedFile) {
    // The file is a host path with slashes, while the expected line has the backslashes that the
    // report prints. The user is matched as a prefix, so "story event " and "item " can stand
    // before names that the table doesn't fix.
    struct Case {
        const char* file; // in the demo folder
        bool remove;      // else cut to a few bytes
        const char* line; // the start of the line expected
        const char* user; // who is named with it
    } cases[] = {
        {"img/yesno.im4", true, "img\\yesno.im4: missing", "yes/no dialog"},
        {"img/start.im4", false, "img\\start.im4: damaged", "title screen"},
        {"wav/ES016.wav", false, "wav\\ES016.wav: damaged", "gathering"},
        {"wav/map2.wav", true, "wav\\map2.wav: missing", "world map 2"},
        {"prop.pro", false, "prop.pro: damaged", "item table"},
        {"vg/vg.vg", true, "vg\\vg.vg: missing", "gathering table"},
        {"par/leader.par", false, "par\\leader.par: damaged", "world map figure"},
        {"story/story.sty", false, "story\\story.sty: damaged", "story"},
        {"story/story.im4", true, "story\\story.im4: missing", "story event "},
        {"img/village.im4", true, "img\\village.im4: missing", "gathering place "},
        {"img/propimg2.im4", true, "img\\propimg2.im4: missing", "item "},
        {"system.tvx", true, "system.tvx: missing", "engine start-up"},
        {"faxsys.tvx", false, "faxsys.tvx: damaged", "game settings"},
        {"img/syssl.im4", true, "img\\syssl.im4: missing", "system menu"},
        {"wav/bbb.wav", false, "wav\\bbb.wav: damaged", "game menu"},
        {"img/workroom.im4", true, "img\\workroom.im4: missing", "workroom"},
        {"story/taskget.sty", true, "story\\taskget.sty: missing", "task board"},
        {"img/shop.im4", false, "img\\shop.im4: damaged", "shop"},
    };
    // Each case damages a fresh copy, so that one case's missing file can't show up in the next
    // one's report.
    for (const Case& c : cases) {
        std::string game = DemoCopy();
        std::string path = game + "/" + c.file;
        if (c.remove) {
            fs::remove(path);
        } else {
            // The file keeps its name and its first 20 bytes, which makes it damaged and not
            // missing. A file of 20 bytes or fewer would come through unchanged, so a new case
            // needs a longer one.
            std::string head = ReadTextFile(path).substr(0, 20);
            WriteTextFile(path, head);
        }
        RunResult r = RunProgram(GameBinary(), {"--check-data", game});
        // Exit 1 means that the check ran and found faults in the data; 2 is kept for a command
        // line that can't be used.
        EXPECT_EQ(r.exitCode, 1) << c.file;
        size_t at = r.out.find(c.line);
        // This has to be an ASSERT: substr below throws when its start is npos.
        ASSERT_NE(at, std::string::npos) << c.file << ":\n" << r.out;
        // Cuts the report to the one line found, so that a "(used by" on another file's line can't
        // satisfy the next check. If no newline follows, the length is still huge and substr stops
        // at the end of the text.
        std::string line = r.out.substr(at, r.out.find('\n', at) - at);
        EXPECT_NE(line.find(std::string("(used by ") + c.user), std::string::npos) << line;
    }
}

TEST(CommandLine, DataCheckNamesAMissingPicture) {
    // An archive without one of the title's pictures: the picture is named.
    std::string game = DemoCopy();
    std::string dir = MakeTempDir();
    std::string tool = ToolBinary();
    ASSERT_EQ(RunProgram(tool, {"im4", "extract", game + "/img/start.im4", dir}).exitCode, 0);
    // fs::remove returns false for a file that isn't there, so this also proves that the
    // extraction wrote the picture under this name.
    ASSERT_TRUE(fs::remove(fs::path(dir) / "姓名.png"));
    // Packing the rest again gives an archive that still reads well, so the complaint is about the
    // picture and not about a damaged file.
    ASSERT_EQ(RunProgram(tool, {"im4", "pack", dir, game + "/img/start.im4"}).exitCode, 0);
    RunResult r = RunProgram(GameBinary(), {"--check-data", game});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "img\\start.im4: no picture \"姓名\" (used by title screen)\n");
}

TEST(CommandLine, ABareStartPlaysTheGameGivenLastTime) {
    std::string data = MakeTempDir();
    // Points the programs' data folder at an empty one, so that the run neither reads nor replaces
    // the user's own last-game.
    ScopedEnvironment dataHome("XDG_DATA_HOME", data.c_str());
    std::string game = MakeTempDir(), elsewhere = MakeTempDir();
    WriteDefaultSystemTvx(game);
    WriteQuietGameData(game);
    // Resolves links in the temporary path, because the last run below starts inside this folder
    // and a working directory is reported with its links resolved. The folder must exist by now,
    // or canonical throws.
    game = fs::canonical(game).string();

    // A headless run remembers nothing; a player's run (a real window on
    // SDL's dummy driver here) remembers its folder.
    RunResult quiet = RunProgram(GameBinary(), {"--headless", "--script", "/dev/null", game});
    EXPECT_EQ(quiet.exitCode, 0) << quiet.err;
    EXPECT_FALSE(fs::exists(data + "/yunmira/last-game"));
    // Set in the test's own environment, which the game started next inherits, and taken out again
    // before the later runs.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    RunResult played = RunProgram(GameBinary(), {"--script", "/dev/null", game});
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("SDL_AUDIODRIVER");
    EXPECT_EQ(played.exitCode, 0) << played.err;
    EXPECT_EQ(ReadTextFile(data + "/yunmira/last-game"), game + "\n");

    // The working directory is an empty folder and no game is named, so the folder printed can
    // come from last-game alone.
    RunResult paths = RunProgram(GameBinary(), {"--paths"}, elsewhere);
    EXPECT_EQ(paths.exitCode, 0);
    EXPECT_EQ(paths.out.rfind("game folder: " + game + "\n", 0), 0u) << paths.out;
    // A game in the current directory comes first.
    paths = RunProgram(GameBinary(), {"--paths"}, game);
    EXPECT_EQ(paths.out.rfind("game folder: " + game + "\n", 0), 0u) << paths.out;
}

TEST(CommandLine, DataCheckNamesAGatheredItemTheItemTableLacks) {
    std::string game = DemoCopy();
    std::string text = MakeTempDir() + "/vg.txt";
    RunResult dump = RunProgram(ToolBinary(), {"vg", "dump", game + "/vg/vg.vg"});
    ASSERT_EQ(dump.exitCode, 0);
    size_t at = dump.out.find("entry \"露水\"");
    ASSERT_NE(at, std::string::npos);
    // The length is in bytes, not characters: 14 in UTF-8, of which the two Chinese characters
    // take 6. Only the first matching entry is renamed, and prop.pro stays as it was.
    WriteTextFile(text,
                  dump.out.replace(at, std::string("entry \"露水\"").size(), "entry \"雪蓮\""));
    ASSERT_EQ(RunProgram(ToolBinary(), {"vg", "build", text, game + "/vg/vg.vg"}).exitCode, 0);
    RunResult r = RunProgram(GameBinary(), {"--check-data", game});
    EXPECT_EQ(r.exitCode, 1);
    // Comparing the whole output also shows that the renamed entry causes no second complaint.
    EXPECT_EQ(
        r.out,
        "vg\\vg.vg: names item \"雪蓮\" that prop.pro lacks (used by gathering place 長老家外)\n");
}

// A stranger's game folder: a FIFO, a link out of the folder and a name that
// climbs out of it are each named as refused, not as missing, and the check
// never waits on the FIFO. A link that stays inside the folder is followed.
TEST(CommandLine, DataCheckNamesRefusedFilesAndWaitsOnNone) {
    std::string game = DemoCopy(), outside = MakeTempDir();
    // The table itself stays intact behind the link, so its place outside the folder is the one
    // reason to refuse it.
    fs::rename(game + "/prop.pro", outside + "/prop.pro");
    fs::create_symlink(outside + "/prop.pro", game + "/prop.pro");
    fs::remove(game + "/wav/ES016.wav");
    // mkfifo fails if the name is taken, hence the removal before it. Opening a FIFO to read
    // normally blocks until a writer comes, and none does here, so a check that simply opened it
    // would hang the test.
    ASSERT_EQ(mkfifo((game + "/wav/ES016.wav").c_str(), 0600), 0);
    // A playlist under a video's name, pointing outside the folder: it must be reported as not an
    // AVI file.
    WriteTextFile(game + "/open.avi", "#EXTM3U\n#EXTINF:1,\n/tmp/outside.avi\n");
    fs::rename(game + "/img/yesno.im4", game + "/img/yesno-real.im4");
    // A relative link target is resolved from the link's own folder, img, and not from the working
    // directory.
    fs::create_symlink("yesno-real.im4", game + "/img/yesno.im4");
    // The first event's music and a video named from outside the folder.
    std::string story = MakeTempDir() + "/story.txt";
    RunResult d = RunProgram(ToolBinary(), {"sty", "decompile", game + "/story/story.sty"});
    ASSERT_EQ(d.exitCode, 0) << d.err;
    std::string text = d.out;
    size_t at = text.find("  SetPicture1 ");
    ASSERT_NE(at, std::string::npos);
    // Each four backslashes here are two in the story text and one in the compiled name. From
    // story or storywav, the first ".." reaches the game folder and the second leaves it.
    text.insert(at, "  PlayStoryMusic \"..\\\\..\\\\x.wav\"\n  PlayStoryVideo "
                    "\"..\\\\..\\\\outside.avi\"\n");
    WriteTextFile(story, text);
    RunResult c = RunProgram(ToolBinary(), {"sty", "compile", story, game + "/story/story.sty"});
    ASSERT_EQ(c.exitCode, 0) << c.err;
    fs::remove(game + "/story/story.im4");
    // /dev/zero never ends, so a check that followed this link and read to the end wouldn't
    // finish.
    fs::create_symlink("/dev/zero", game + "/story/story.im4");

    RunResult r = RunProgram(GameBinary(), {"--check-data", game});
    EXPECT_EQ(r.exitCode, 1);
    // Entries that stop after "gathering" or "story event " leave out the rest of the user's name.
    for (const char* line : {
             "prop.pro: refused: a link out of the game folder (used by item table)",
             "open.avi: damaged (not an AVI file) (used by opening video)",
             "wav\\ES016.wav: refused: not a regular file (used by gathering",
             "story\\..\\..\\outside.avi: refused: the name leaves the game folder (used by story "
             "event ",
             "story\\story.im4: refused: a link out of the game folder (used by story event ",
             "storywav\\..\\..\\x.wav: refused: the name leaves the game folder (used by story "
             "event ",
         })
        EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
    EXPECT_EQ(r.out.find("missing"), std::string::npos) << r.out;
    // The link inside img was followed to a good picture, so neither its name nor yesno-real
    // appears in the report.
    EXPECT_EQ(r.out.find("yesno"), std::string::npos) << r.out;
}

// "--" ends the options, so that a folder named "-x" can be given; a file
// given as the game folder is called what it is.
TEST(CommandLine, AFolderNamedLikeAnOptionFollowsDoubleDash) {
    std::string dir = MakeTempDir();
    fs::copy(DemoCopy(), dir + "/-game", fs::copy_options::recursive);
    // The last argument is the working directory; the folder has to be given relative to it for
    // its name to begin with a dash.
    RunResult without = RunProgram(GameBinary(), {"--check-data", "-game"}, dir);
    EXPECT_EQ(without.exitCode, 2);
    EXPECT_NE(without.err.find("unknown option -game"), std::string::npos) << without.err;
    RunResult with = RunProgram(GameBinary(), {"--check-data", "--", "-game"}, dir);
    EXPECT_EQ(with.exitCode, 0) << with.out << with.err;
    // Removed first, so that the file found after the setup run must have been written by that
    // run.
    fs::remove(dir + "/-game/system.tvx");
    RunResult setup = RunProgram(Program("yunmira-setup"), {"--defaults", "--", "-game"}, dir);
    EXPECT_EQ(setup.exitCode, 0) << setup.err;
    EXPECT_TRUE(fs::is_regular_file(dir + "/-game/system.tvx"));

    WriteTextFile(dir + "/file", "x");
    for (const char* p : {"yunmira", "yunmira-setup"}) {
        // Each program gets an option that it takes, so that the complaint is about the file and
        // not about the option.
        RunResult r =
            RunProgram(Program(p), {std::string(p) == "yunmira" ? "--check-data" : "--defaults",
                                    dir + "/file"});
        EXPECT_EQ(r.exitCode, 2) << p;
        EXPECT_NE(r.err.find("not a folder: " + dir + "/file"), std::string::npos) << r.err;
    }
}
