// Game paths: resolved inside the game folder, case-insensitively, never
// outside it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <thread>

#include "platform/files.h"
#include "tests/support/support.h"

namespace fs = std::filesystem;

class GamePaths : public ::testing::Test {
  protected:
    void SetUp() override {
        root = MakeTempDir();
        fs::create_directories(root + "/Img");
        fs::create_directories(root + "/story");
        WriteTextFile(root + "/Img/Start.IM4", "start");
        WriteTextFile(root + "/story/story.sty", "sty");
        WriteTextFile(root + "/system.tvx", "tvx");
        ASSERT_TRUE(SetGameDirectory(root));
        root = GameDirectory();
    }
    std::string root;
};

TEST_F(GamePaths, ResolvesCaseAndSeparators) {
    struct Case {
        const char* path;
        const char* expected; // relative to the root, or null when refused
    } cases[] = {
        {"img\\start.im4", "Img/Start.IM4"}, {"IMG\\START.IM4", "Img/Start.IM4"},
        {"img/start.im4", "Img/Start.IM4"},  {"story\\story.sty", "story/story.sty"},
        {".\\system.tvx", "system.tvx"},     {"img\\\\start.im4", "Img/Start.IM4"},
        {"img\\missing.im4", nullptr},       {"img", nullptr}, // a folder is no file
        {"..\\system.tvx", nullptr},         {"img\\..\\system.tvx", nullptr},
        {"\\system.tvx", nullptr},           {"/etc/passwd", nullptr},
        {"C:\\system.tvx", nullptr},         {"", nullptr},
    };
    for (const Case& c : cases) {
        std::string host;
        bool ok = ResolveGamePath(c.path, false, &host);
        if (c.expected) {
            EXPECT_TRUE(ok) << c.path;
            EXPECT_EQ(host, root + "/" + c.expected) << c.path;
        } else {
            EXPECT_FALSE(ok) << c.path;
        }
    }
}

TEST_F(GamePaths, CreatesInExistingFoldersOnly) {
    std::string host;
    EXPECT_TRUE(ResolveGamePath("IMG\\new.im4", true, &host));
    EXPECT_EQ(host, root + "/Img/new.im4");
    EXPECT_FALSE(ResolveGamePath("nofolder\\new.im4", true, &host));
    EXPECT_FALSE(ResolveGamePath("..\\escape.txt", true, &host));
}

TEST_F(GamePaths, HandlesKeepFileFunctionSemantics) {
    int h = FileOpen("IMG\\start.im4", FILE_READ);
    ASSERT_NE(h, FILE_ERROR);
    EXPECT_EQ(FileSize(h), 5);
    char buf[16] = {};
    EXPECT_EQ(FileRead(h, buf, 16), 5); // a short read returns what was read
    EXPECT_STREQ(buf, "start");
    EXPECT_EQ(FileRead(h, buf, 16), 0);
    EXPECT_EQ(FileSeek(h, 1, FILE_BEGIN), 1);
    EXPECT_EQ(FileSeek(h, -1, FILE_END), 4);
    FileClose(h);
    EXPECT_EQ(FileOpen("img\\none", FILE_READ), FILE_ERROR);
    EXPECT_EQ(FileRead(FILE_ERROR, buf, 1), FILE_ERROR);

    int w = FileCreate("story\\out.bin");
    ASSERT_NE(w, FILE_ERROR);
    EXPECT_EQ(FileWrite(w, "abc", 3), 3);
    FileClose(w);
    EXPECT_EQ(ReadTextFile(root + "/story/out.bin"), "abc");
}

TEST_F(GamePaths, AtomicWriteReplacesWholeFileAndLeavesNoTemporary) {
    ASSERT_TRUE(WriteGameFileAtomic("SYSTEM.TVX", "new contents", 12));
    EXPECT_EQ(ReadTextFile(root + "/system.tvx"), "new contents");
    int files = 0;
    for (const auto& e : fs::directory_iterator(root))
        files += e.is_regular_file();
    EXPECT_EQ(files, 1);
}

TEST_F(GamePaths, WholeFileReadRefusesFilesAboveTheLimit) {
    std::vector<uint8_t> data;
    EXPECT_TRUE(ReadGameFile("system.tvx", 3, &data));
    EXPECT_EQ(data.size(), 3u);
    EXPECT_FALSE(ReadGameFile("system.tvx", 2, &data));
}

TEST_F(GamePaths, ALinkIsASecondNameThatOutlivesTheFirstBeingReplaced) {
    WriteTextFile(root + "/old.bak", "older");
    ASSERT_TRUE(LinkGameFile("SYSTEM.TVX", "old.bak"));
    EXPECT_EQ(ReadTextFile(root + "/old.bak"), "tvx");
    // The first name gets a new file; the second keeps the old one.
    ASSERT_TRUE(WriteGameFileAtomic("system.tvx", "new", 3));
    EXPECT_EQ(ReadTextFile(root + "/old.bak"), "tvx");
    EXPECT_EQ(ReadTextFile(root + "/system.tvx"), "new");
    EXPECT_FALSE(LinkGameFile("missing.sav", "missing.bak"));
    EXPECT_FALSE(LinkGameFile("system.tvx", "..\\outside"));
    int files = 0;
    for (const auto& e : fs::directory_iterator(root))
        files += e.is_regular_file();
    EXPECT_EQ(files, 2) << "no temporary is left";
}

// A symbolic link or a FIFO given as the file to write is written through:
// the link stays a link, the file it names gets the bytes, and a FIFO is
// not replaced by a regular file.
TEST(HostWrites, LinksAndFifosAreWrittenThrough) {
    namespace fs = std::filesystem;
    std::string dir = MakeTempDir();
    WriteTextFile(dir + "/target", "old");
    fs::create_symlink(dir + "/target", dir + "/link");
    ASSERT_TRUE(WriteHostFileAtomic(dir + "/link", "new", 3));
    EXPECT_TRUE(fs::is_symlink(dir + "/link"));
    EXPECT_EQ(ReadTextFile(dir + "/target"), "new");

    ASSERT_EQ(mkfifo((dir + "/fifo").c_str(), 0600), 0);
    std::string got;
    std::thread reader([&] { got = ReadTextFile(dir + "/fifo"); });
    EXPECT_TRUE(WriteHostFileAtomic(dir + "/fifo", "piped", 5));
    reader.join();
    EXPECT_EQ(got, "piped");
    EXPECT_EQ(fs::status(dir + "/fifo").type(), fs::file_type::fifo);
}

// The per-game folder: under XDG_DATA_HOME, else HOME's .local/share, named
// after the game folder and a hash of its path; a writable game folder keeps
// its files in place.
TEST(PerGameFolder, IsNamedAfterTheGameFolderUnderTheDataHome) {
    std::string saved = getenv("XDG_DATA_HOME") ? getenv("XDG_DATA_HOME") : "";
    std::string savedHome = getenv("HOME") ? getenv("HOME") : "";
    std::string root = MakeTempDir();
    fs::create_directories(root + "/one/My Game");
    fs::create_directories(root + "/two/My Game");

    setenv("XDG_DATA_HOME", (root + "/xdg").c_str(), 1);
    ASSERT_TRUE(SetGameDirectory(root + "/one/My Game"));
    EXPECT_TRUE(GameDirectoryWritable());
    EXPECT_EQ(UserDataDirectory(), root + "/xdg/yunmira");
    std::string first = PerGameDirectory();
    EXPECT_EQ(first.rfind(root + "/xdg/yunmira/My_Game-", 0), 0u) << first;
    EXPECT_EQ(first.size(), (root + "/xdg/yunmira/My_Game-").size() + 8);
    // The same name elsewhere is another game; the same folder, the same one.
    ASSERT_TRUE(SetGameDirectory(root + "/two/My Game"));
    EXPECT_NE(PerGameDirectory(), first);
    ASSERT_TRUE(SetGameDirectory(root + "/one/./My Game"));
    EXPECT_EQ(PerGameDirectory(), first);

    // A relative XDG_DATA_HOME is ignored, as the base directory rules say.
    setenv("XDG_DATA_HOME", "relative", 1);
    setenv("HOME", (root + "/home").c_str(), 1);
    EXPECT_EQ(UserDataDirectory(), root + "/home/.local/share/yunmira");
    unsetenv("XDG_DATA_HOME");
    unsetenv("HOME");
    EXPECT_EQ(UserDataDirectory(), "");
    ASSERT_TRUE(SetGameDirectory(root + "/one/My Game"));
    EXPECT_EQ(PerGameDirectory(), "");

    // Writes into a writable game folder stay in it.
    setenv("XDG_DATA_HOME", (root + "/xdg").c_str(), 1);
    ASSERT_TRUE(SetGameDirectory(root + "/one/My Game"));
    ASSERT_TRUE(WriteGameFileAtomic("system.tvx", "abc", 3));
    EXPECT_EQ(ReadTextFile(root + "/one/My Game/system.tvx"), "abc");
    EXPECT_FALSE(fs::exists(root + "/xdg"));

    if (saved.empty())
        unsetenv("XDG_DATA_HOME");
    else
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    if (!savedHome.empty()) setenv("HOME", savedHome.c_str(), 1);
}

// Root writes neither into another user's game folder (its files there would
// be root's) nor, like every player, into one installed with the program:
// both get the per-game folder, and say why.
TEST(PerGameFolder, RootKeepsToItsOwnFolders) {
    if (geteuid() != 0) GTEST_SKIP() << "only root can give a folder away";
    std::string saved = getenv("XDG_DATA_HOME") ? getenv("XDG_DATA_HOME") : "";
    std::string root = MakeTempDir();
    fs::create_directories(root + "/mine");
    fs::create_directories(root + "/theirs");
    ASSERT_EQ(chown((root + "/theirs").c_str(), 65534, 65534), 0);
    setenv("XDG_DATA_HOME", (root + "/xdg").c_str(), 1);

    ASSERT_TRUE(SetGameDirectory(root + "/mine"));
    EXPECT_TRUE(GameDirectoryWritable());
    EXPECT_EQ(GameDirectoryKeptBecause(), nullptr);

    ASSERT_TRUE(SetGameDirectory(root + "/theirs"));
    EXPECT_FALSE(GameDirectoryWritable());
    ASSERT_NE(GameDirectoryKeptBecause(), nullptr);
    EXPECT_STREQ(GameDirectoryKeptBecause(), "another user's folder");
    ASSERT_TRUE(WriteGameFileAtomic("f01.sav", "abc", 3));
    EXPECT_FALSE(fs::exists(root + "/theirs/f01.sav"));
    EXPECT_EQ(ReadTextFile(PerGameDirectory() + "/f01.sav"), "abc");

    if (saved.empty())
        unsetenv("XDG_DATA_HOME");
    else
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
}

TEST(PerGameFolder, MakesFoldersOnTheWay) {
    std::string root = MakeTempDir();
    EXPECT_TRUE(MakeHostDirectories(root + "/a/b/c"));
    EXPECT_TRUE(fs::is_directory(root + "/a/b/c"));
    EXPECT_TRUE(MakeHostDirectories(root + "/a/b/c"));
    WriteTextFile(root + "/file", "x");
    EXPECT_FALSE(MakeHostDirectories(root + "/file/d"));
    EXPECT_FALSE(MakeHostDirectories(""));
}
