// The game's files on Windows: a game folder whose path has Chinese
// characters, names matched whatever their case, and the crash-safe save
// through Windows' own calls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/host_files.h"
#include "platform/host_paths.h"

namespace {

// A fresh folder under the system's temporary folder, its name in Chinese.
std::string ChineseFolder(const std::string& leaf) {
    std::string temp;
    EXPECT_TRUE(HostCanonicalPath(".", &temp));
    static int count = 0;
    std::string dir = temp + "/遊戲資料夾-" + leaf + "-" + std::to_string(++count);
    EXPECT_TRUE(MakeHostDirectories(dir + "/img"));
    return dir;
}

std::string Text(const std::string& hostPath) {
    std::vector<uint8_t> bytes;
    if (!ReadHostFile(hostPath, 1 << 20, &bytes)) return "<unreadable>";
    return std::string(bytes.begin(), bytes.end());
}

TEST(WindowsFiles, AGameFolderWithChineseCharactersIsFoundAndRead) {
    std::string dir = ChineseFolder("read");
    ASSERT_TRUE(WriteHostFileAtomic(dir + "/img/Start.IM4", "pictures", 8));
    ASSERT_TRUE(SetGameDirectory(dir));
    EXPECT_EQ(GameDirectory(), dir);
    EXPECT_TRUE(GameDirectoryWritable());
    // Windows paths as the game writes them, in any case.
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadGameFile("img\\start.im4", 100, &bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "pictures");
    EXPECT_TRUE(GameFileExists("IMG/START.im4"));
    EXPECT_FALSE(GameFileExists("..\\img\\start.im4"));
    EXPECT_FALSE(GameFileExists("C:\\Windows\\win.ini"));
    // The handle functions.
    int h = FileOpen("img\\start.im4", FILE_READ);
    ASSERT_GE(h, 0);
    EXPECT_EQ(FileSize(h), 8);
    EXPECT_EQ(FileSeek(h, 3, FILE_BEGIN), 3);
    char four[4];
    EXPECT_EQ(FileRead(h, four, 4), 4);
    EXPECT_EQ(std::string(four, 4), "ture");
    EXPECT_EQ(FileRead(h, four, 4), 1); // a short read returns what was read
    FileClose(h);
    // A Big5 name becomes the same Chinese name on the disk.
    ASSERT_TRUE(WriteGameFileAtomic("img\\\xB9\xCF.txt", "", 0)); // 圖
    EXPECT_EQ(HostPathKindOf(dir + "/img/圖.txt"), HOST_PATH_FILE);
    EXPECT_EQ(HostPathKindOf(dir + "/img"), HOST_PATH_FOLDER);
    std::vector<std::string> names;
    EXPECT_TRUE(ListHostFolder(dir + "/img", &names));
    EXPECT_EQ(names, (std::vector<std::string>{"Start.IM4", "圖.txt"}));
}

TEST(WindowsFiles, AbsolutePathsHaveTheirDriveAndForwardSlashes) {
    std::string here;
    ASSERT_TRUE(HostCanonicalPath(".", &here));
    ASSERT_GE(here.size(), 3u);
    EXPECT_EQ(here[1], ':') << here;
    EXPECT_EQ(here.find('\\'), std::string::npos) << here;
    std::string dir = ChineseFolder("absolute");
    std::string again;
    ASSERT_TRUE(HostCanonicalPath(dir + "/img/../img/.", &again));
    EXPECT_EQ(again, dir + "/img");
    EXPECT_FALSE(HostCanonicalPath(dir + "/missing", &again));
}

int StopAt = 0;
bool StopHook(int step) {
    return step != StopAt;
}

TEST(WindowsFiles, ASaveReplacesTheSlotOnlyOnceItIsWhole) {
    std::string dir = ChineseFolder("save");
    ASSERT_TRUE(SetGameDirectory(dir));
    ASSERT_TRUE(WriteGameFileAtomic("f0.sav", "first", 5));
    // The program dying at each step before the rename leaves the old slot.
    for (int step = 1; step <= 4; ++step) {
        StopAt = step;
        SetAtomicWriteHook(StopHook);
        EXPECT_FALSE(WriteGameFileAtomic("f0.sav", "second save", 11)) << step;
        SetAtomicWriteHook(nullptr);
        EXPECT_EQ(Text(dir + "/f0.sav"), "first") << step;
    }
    EXPECT_TRUE(WriteGameFileAtomic("f0.sav", "second save", 11));
    EXPECT_EQ(Text(dir + "/f0.sav"), "second save");
    // The backup: a second name for the slot's file.
    ASSERT_TRUE(LinkGameFile("f0.sav", "f0.sav.bak"));
    EXPECT_EQ(Text(dir + "/f0.sav.bak"), "second save");
    ASSERT_TRUE(WriteGameFileAtomic("f0.sav", "third", 5));
    EXPECT_EQ(Text(dir + "/f0.sav.bak"), "second save");
    EXPECT_EQ(Text(dir + "/f0.sav"), "third");
}

TEST(WindowsFiles, ThePerGameFolderIsUnderTheApplicationDataOrXdgDataHome) {
    const wchar_t* was = _wgetenv(L"XDG_DATA_HOME");
    std::wstring kept = was ? std::wstring(L"XDG_DATA_HOME=") + was : L"XDG_DATA_HOME=";
    _wputenv(L"XDG_DATA_HOME=");
    std::string dir = ChineseFolder("pergame");
    ASSERT_TRUE(SetGameDirectory(dir));
    std::string users = UserDataDirectory();
    ASSERT_FALSE(users.empty());
    EXPECT_EQ(users.substr(users.size() - 16), "/Roaming/Yunmira") << users;
    EXPECT_EQ(HostTargetKindOf(users), HOST_FOLDER);
    EXPECT_EQ(PerGameDirectory().rfind(users + "/遊戲資料夾-pergame-", 0), 0u)
        << PerGameDirectory();
    // Where XDG_DATA_HOME is set, it is taken as on Linux.
    _wputenv(L"XDG_DATA_HOME=C:/資料");
    EXPECT_EQ(UserDataDirectory(), "C:/資料/yunmira");
    _wputenv(L"XDG_DATA_HOME=relative");
    EXPECT_EQ(UserDataDirectory(), users);
    _wputenv(kept.c_str());
}

} // namespace
