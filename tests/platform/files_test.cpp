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
    // Again, onto a second name that already is this file (a save killed
    // after its backup): the rename does nothing, and no temporary stays.
    ASSERT_TRUE(LinkGameFile("SYSTEM.TVX", "old.bak"));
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

// What a reader finds under a game path: a regular file inside the folder,
// followed through links that stay inside it; a link out, a FIFO, a device
// or a folder is refused without being opened (a FIFO would block), a name
// that leaves the folder is refused before anything is looked at.
TEST_F(GamePaths, OnlyRegularFilesInsideTheFolderAreRead) {
    std::string outside = MakeTempDir();
    WriteTextFile(outside + "/secret", "secret");
    fs::create_directories(outside + "/pictures");
    WriteTextFile(outside + "/pictures/out.im4", "out");
    fs::create_symlink(outside + "/secret", root + "/out.sav");
    fs::create_symlink(outside + "/pictures", root + "/elsewhere");
    fs::create_symlink(outside + "/gone", root + "/nothing.sav");
    fs::create_symlink("Img/Start.IM4", root + "/inside.im4");
    fs::create_symlink("Img", root + "/pics");
    fs::create_symlink("../" + fs::path(root).filename().string() + "/system.tvx",
                       root + "/round.tvx"); // out and back in: inside
    ASSERT_EQ(mkfifo((root + "/pipe.sav").c_str(), 0600), 0);
    ASSERT_EQ(mkfifo((root + "/Img/pipe.im4").c_str(), 0600), 0);

    struct Case {
        const char* path;
        GameFileState state;
        const char* content; // what a read gives, when there
    } cases[] = {
        {"img\\start.im4", GAME_FILE_THERE, "start"},
        {"inside.im4", GAME_FILE_THERE, "start"},
        {"PICS\\start.im4", GAME_FILE_THERE, "start"},
        {"round.tvx", GAME_FILE_THERE, "tvx"},
        {"out.sav", GAME_FILE_LINK_OUT, nullptr},
        {"elsewhere\\out.im4", GAME_FILE_LINK_OUT, nullptr},
        {"nothing.sav", GAME_FILE_MISSING, nullptr},
        {"pipe.sav", GAME_FILE_NOT_REGULAR, nullptr},
        {"img\\pipe.im4", GAME_FILE_NOT_REGULAR, nullptr},
        {"img", GAME_FILE_NOT_REGULAR, nullptr},
        {"none.sav", GAME_FILE_MISSING, nullptr},
        {"..\\system.tvx", GAME_FILE_BAD_NAME, nullptr},
        {"story\\..\\..\\etc\\passwd", GAME_FILE_BAD_NAME, nullptr},
        {"/etc/passwd", GAME_FILE_BAD_NAME, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(GameFileStatus(c.path), c.state) << GameFileStateText(GameFileStatus(c.path));
        EXPECT_EQ(GameFileExists(c.path), c.content != nullptr);
        std::vector<uint8_t> bytes;
        EXPECT_EQ(ReadGameFile(c.path, 100, &bytes), c.content != nullptr);
        int h = FileOpen(c.path, FILE_READ);
        EXPECT_EQ(h != FILE_ERROR, c.content != nullptr);
        FileClose(h);
        if (c.content) {
            EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.content);
        }
    }
    EXPECT_EQ(ReadTextFile(outside + "/secret"), "secret");
}

// A write goes into the folder that holds the name, never through it: a
// link, a link to nothing or a FIFO under the name is replaced by the new
// file; a folder on the way that leads out refuses the write.
TEST_F(GamePaths, WritesReplaceWhatHadTheNameAndStayInside) {
    std::string outside = MakeTempDir();
    WriteTextFile(outside + "/victim", "victim");
    fs::create_directories(outside + "/dir");
    fs::create_symlink(outside + "/victim", root + "/a.sav");
    fs::create_symlink(outside + "/created", root + "/b.sav");
    ASSERT_EQ(mkfifo((root + "/c.sav").c_str(), 0600), 0);
    fs::create_symlink(outside + "/dir", root + "/shots");
    for (const char* name : {"a.sav", "b.sav", "c.sav"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(WriteGameFileAtomic(name, "new", 3));
        EXPECT_EQ(fs::symlink_status(root + "/" + name).type(), fs::file_type::regular);
        EXPECT_EQ(ReadTextFile(root + "/" + name), "new");
    }
    EXPECT_EQ(ReadTextFile(outside + "/victim"), "victim");
    EXPECT_FALSE(fs::exists(outside + "/created"));
    EXPECT_FALSE(WriteGameFileAtomic("shots\\x.png", "png", 3));
    EXPECT_FALSE(MakeGameSubfolder("shots"));
    EXPECT_FALSE(MakeGameSubfolder("shots\\deeper"));
    EXPECT_TRUE(fs::is_empty(outside + "/dir"));

    // A folder made for screenshots, and made again.
    EXPECT_TRUE(MakeGameSubfolder("screenshots"));
    EXPECT_TRUE(MakeGameSubfolder("Screenshots"));
    EXPECT_TRUE(WriteGameFileAtomic("screenshots\\1.png", "png", 3));
    EXPECT_EQ(ReadTextFile(root + "/screenshots/1.png"), "png");
}

// The second name of a backup: a hard link of the regular file itself
// (through an inside link, the file it names), never a second link.
TEST_F(GamePaths, ABackupOfALinkedFileIsTheRegularFile) {
    WriteTextFile(root + "/real.sav", "saved");
    fs::create_symlink("real.sav", root + "/f00.sav");
    ASSERT_TRUE(LinkGameFile("f00.sav", "f00.sav.bak"));
    EXPECT_EQ(fs::symlink_status(root + "/f00.sav.bak").type(), fs::file_type::regular);
    EXPECT_EQ(ReadTextFile(root + "/f00.sav.bak"), "saved");
    ASSERT_EQ(mkfifo((root + "/pipe.sav").c_str(), 0600), 0);
    EXPECT_FALSE(LinkGameFile("pipe.sav", "pipe.sav.bak"));
    EXPECT_FALSE(fs::exists(root + "/pipe.sav.bak"));
}

// What a killed write leaves is removed by the next write of that name:
// exactly the writer's own shape of name, regular files only; nothing else.
TEST_F(GamePaths, TheNextWriteRemovesOnlyItsOwnLeftovers) {
    const char* const mine[] = {"f00.sav.yunmira-AbC123", "f00.sav.yunmira-000000"};
    const char* const others[] = {
        "f00.sav.yunmira-AbC12",   // too short
        "f00.sav.yunmira-AbC1234", // too long
        "f00.sav.yunmira-AbC12!",  // not a letter or digit
        "f01.sav.yunmira-AbC123",  // another slot's
        "f00.sav.AbC123",          // not the writer's shape
        "f00.sav.bak.yunmira-AbC123",
        "notes.txt",
    };
    for (const char* n : mine)
        WriteTextFile(root + "/" + n, "half a save");
    for (const char* n : others)
        WriteTextFile(root + "/" + n, "keep");
    std::string outside = MakeTempDir();
    WriteTextFile(outside + "/victim", "victim");
    fs::create_symlink(outside + "/victim", root + "/f00.sav.yunmira-Link00");
    ASSERT_TRUE(WriteGameFileAtomic("f00.sav", "save", 4));
    for (const char* n : mine)
        EXPECT_FALSE(fs::exists(root + "/" + n)) << n;
    for (const char* n : others)
        EXPECT_EQ(ReadTextFile(root + "/" + n), "keep") << n;
    EXPECT_TRUE(fs::is_symlink(root + "/f00.sav.yunmira-Link00"));
    EXPECT_EQ(ReadTextFile(outside + "/victim"), "victim");
    // The backup's own leftovers go with the next backup.
    ASSERT_TRUE(LinkGameFile("f00.sav", "f00.sav.bak"));
    EXPECT_FALSE(fs::exists(root + "/f00.sav.bak.yunmira-AbC123"));
}

// The game's own files at host paths (the port's settings): read only as a
// regular file, through a link only inside its folder; written by
// replacing the name.
TEST(OwnFiles, AreNeverReadOrWrittenThroughALinkOutOrAFifo) {
    std::string dir = MakeTempDir(), outside = MakeTempDir();
    WriteTextFile(outside + "/victim", "victim");
    WriteTextFile(dir + "/real.cfg", "real");
    fs::create_symlink(outside + "/victim", dir + "/out.cfg");
    fs::create_symlink("real.cfg", dir + "/in.cfg");
    ASSERT_EQ(mkfifo((dir + "/pipe.cfg").c_str(), 0600), 0);
    std::vector<uint8_t> bytes;
    EXPECT_FALSE(ReadOwnFile(dir + "/out.cfg", 100, &bytes));
    EXPECT_FALSE(ReadOwnFile(dir + "/pipe.cfg", 100, &bytes));
    EXPECT_FALSE(ReadOwnFile(dir + "/none.cfg", 100, &bytes));
    ASSERT_TRUE(ReadOwnFile(dir + "/in.cfg", 100, &bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "real");
    for (const char* name : {"out.cfg", "pipe.cfg", "in.cfg"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(WriteOwnFileAtomic(dir + "/" + name, "mine", 4));
        EXPECT_EQ(fs::symlink_status(dir + "/" + name).type(), fs::file_type::regular);
        EXPECT_EQ(ReadTextFile(dir + "/" + name), "mine");
    }
    EXPECT_EQ(ReadTextFile(outside + "/victim"), "victim");
    EXPECT_EQ(ReadTextFile(dir + "/real.cfg"), "real");
    // A file a user names is read through a link, but a FIFO is refused
    // rather than waited on.
    EXPECT_TRUE(ReadHostFile(dir + "/in.cfg", 100, &bytes));
    ASSERT_EQ(mkfifo((dir + "/pipe2").c_str(), 0600), 0);
    EXPECT_FALSE(ReadHostFile(dir + "/pipe2", 100, &bytes));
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
    std::string root = MakeTempDir();
    fs::create_directories(root + "/one/My Game");
    fs::create_directories(root + "/two/My Game");

    ScopedEnvironment xdg("XDG_DATA_HOME", (root + "/xdg").c_str());
    ScopedEnvironment home("HOME", getenv("HOME")); // put back at the end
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
}

// Root writes neither into another user's game folder (its files there would
// be root's) nor, like every player, into one installed with the program:
// both get the per-game folder, and say why.
TEST(PerGameFolder, RootKeepsToItsOwnFolders) {
    if (geteuid() != 0) GTEST_SKIP() << "only root can give a folder away";
    std::string root = MakeTempDir();
    fs::create_directories(root + "/mine");
    fs::create_directories(root + "/theirs");
    ASSERT_EQ(chown((root + "/theirs").c_str(), 65534, 65534), 0);
    ScopedEnvironment dataHome("XDG_DATA_HOME", (root + "/xdg").c_str());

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
