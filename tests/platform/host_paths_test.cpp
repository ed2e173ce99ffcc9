// Host paths that a user names: what they name, folders listed and removed,
// paths taken apart; programs run to their end; outputs written as they go.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <thread>

#include "platform/files.h"
#include "platform/host_paths.h"
#include "platform/processes.h"
#include "tests/support/support.h"

namespace fs = std::filesystem;

namespace {

// A function that returns a value cannot use ASSERT, so a failed read is recorded with its path
// and the caller still gets a string to compare.
std::string ReadText(const std::string& path) {
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(ReadHostFile(path, 1 << 20, &bytes)) << path;
    return std::string(bytes.begin(), bytes.end());
}

} // namespace

TEST(HostPaths, TellWhatAPathNames) {
    std::string root = MakeTempDir();
    WriteTextFile(root + "/file.txt", "x");
    fs::create_directories(root + "/folder");
    // A pipe is neither a regular file nor a folder. Nobody writes to it here, so a check that
    // opened it for reading in the usual blocking way would hang.
    ASSERT_EQ(mkfifo((root + "/fifo").c_str(), 0600), 0);
    fs::create_symlink(root + "/file.txt", root + "/to-file");
    fs::create_symlink(root + "/folder", root + "/to-folder");
    fs::create_symlink(root + "/nothing", root + "/to-nothing");
    // Links take the kind of what they lead to, and a link to nothing counts as missing. So does a
    // name below a regular file, although there the path fails on a part that is no folder, not on
    // an absent entry.
    struct Case {
        const char* name;
        HostPathKind kind;
    } cases[] = {
        {"file.txt", HOST_PATH_FILE},
        {"folder", HOST_PATH_FOLDER},
        {"fifo", HOST_PATH_OTHER},
        {"missing", HOST_PATH_MISSING},
        {"to-file", HOST_PATH_FILE},
        {"to-folder", HOST_PATH_FOLDER},
        {"to-nothing", HOST_PATH_MISSING},
        {"file.txt/below", HOST_PATH_MISSING},
        {"folder/../file.txt", HOST_PATH_FILE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HostPathKindOf(root + "/" + c.name), c.kind) << c.name;
}

TEST(HostPaths, ListAFolderSortedWithHiddenNamesAndUtf8) {
    std::string root = MakeTempDir();
    for (const char* name : {"b.txt", "a.txt", ".hidden", "靈狐.png", "B.txt"})
        WriteTextFile(root + "/" + name, "x");
    fs::create_directories(root + "/sub");
    // The old entry must be gone afterwards: the list is replaced, not added to.
    std::vector<std::string> names = {"left over"};
    ASSERT_TRUE(ListHostFolder(root, &names));
    // The order is that of the bytes: '.' is 0x2E, 'B' 0x42, 'a' 0x61, and 靈 begins with 0xE9 in
    // UTF-8. The entries "." and ".." are left out.
    EXPECT_EQ(names,
              (std::vector<std::string>{".hidden", "B.txt", "a.txt", "b.txt", "sub", "靈狐.png"}));
    // A failed listing also empties the list, which still holds six names from the call before.
    EXPECT_FALSE(ListHostFolder(root + "/missing", &names));
    EXPECT_TRUE(names.empty());
    EXPECT_FALSE(ListHostFolder(root + "/a.txt", &names));
}

TEST(HostPaths, RemoveATreeButNotWhatItsLinksLeadTo) {
    std::string root = MakeTempDir();
    std::string outside = MakeTempDir();
    WriteTextFile(outside + "/keep.txt", "keep");
    fs::create_directories(root + "/work/deep/er");
    WriteTextFile(root + "/work/deep/er/file", "12345");
    WriteTextFile(root + "/work/top", "123");
    // Removal has to delete the link itself; following it would take keep.txt along.
    fs::create_symlink(outside, root + "/work/link");
    // 5 bytes of file and 3 of top make 8. The link adds neither its own length nor the 4 bytes
    // behind it.
    EXPECT_EQ(HostTreeBytes(root + "/work"), 8u);
    EXPECT_TRUE(RemoveHostTree(root + "/work"));
    EXPECT_EQ(HostPathKindOf(root + "/work"), HOST_PATH_MISSING);
    EXPECT_EQ(ReadText(outside + "/keep.txt"), "keep");
    EXPECT_TRUE(RemoveHostTree(root + "/work")); // nothing there is nothing left
    EXPECT_EQ(HostTreeBytes(root + "/work"), 0u);
}

TEST(HostPaths, TakeAPathApartAndJoinIt) {
    // The cut is at the last slash, which belongs to neither part unless the folder is the root:
    // "/c" gives "/" and "c". A closing slash leaves an empty name, a path without a slash an
    // empty folder.
    struct Case {
        const char* path;
        const char* folder;
        const char* name;
    } parts[] = {
        {"a/b/c.txt", "a/b", "c.txt"}, {"c.txt", "", "c.txt"},    {"/c", "/", "c"},
        {"/a/b/", "/a/b", ""},         {"./x.png", ".", "x.png"}, {"靈/狐.txt", "靈", "狐.txt"},
    };
    for (const Case& c : parts) {
        EXPECT_EQ(HostPathFolder(c.path), c.folder) << c.path;
        EXPECT_EQ(HostPathName(c.path), c.name) << c.path;
    }
    // A slash is put in only when the folder is not empty and does not end in one. An absolute
    // path drops the folder, and ".." stays as written, since folding it away could name another
    // place when the part before it is a link.
    struct Join {
        const char* folder;
        const char* path;
        const char* joined;
    } joins[] = {
        {"a", "b/c", "a/b/c"},     {"a/", "b", "a/b"},      {"", "b", "b"},
        {"a", "/etc/x", "/etc/x"}, {"a", "../b", "a/../b"},
    };
    for (const Join& j : joins)
        EXPECT_EQ(JoinHostPath(j.folder, j.path), j.joined) << j.folder << " + " << j.path;
}

TEST(HostPrograms, RunToTheirEndWithTheirErrorsKept) {
    struct Case {
        const char* why;
        std::string program;
        // The argument after the script of -c is the shell's $0, so $1 is "a b'c" and $2 the
        // literal "$HOME;*"; another shell in between would have expanded or split them.
        std::vector<std::string> args;
        bool succeeds;
        // The expected text lacks the newline that echo and printf put at its end.
        const char* errors;
    } cases[] = {
        {"success", "true", {}, true, ""},
        {"a failing status", "sh", {"-c", "echo went wrong >&2; exit 3"}, false, "went wrong"},
        {"arguments as they are, no shell between",
         "sh",
         {"-c", "printf '%s|%s\\n' \"$1\" \"$2\" >&2", "sh", "a b'c", "$HOME;*"},
         true,
         "a b'c|$HOME;*"},
        {"standard output is not among the errors",
         "sh",
         {"-c", "echo out; echo err >&2"},
         true,
         "err"},
        {"a program that is not there",
         "/nonexistent/yunmira-nothing",
         {},
         false,
         "cannot start /nonexistent/yunmira-nothing"},
        {"a signal", "sh", {"-c", "kill -TERM $$"}, false, ""},
    };
    for (const Case& c : cases) {
        std::string errors = "left over";
        EXPECT_EQ(PlatformRunProgram(c.program, c.args, true, &errors), c.succeeds) << c.why;
        EXPECT_EQ(errors, c.errors) << c.why;
    }
    // Without a place for them the errors are ours, and a long stream of
    // them never blocks the program.
    EXPECT_TRUE(PlatformRunProgram("sh", {"-c", "exit 0"}, false, nullptr));
    std::string many;
    // 300000 bytes are more than a pipe usually holds, so they must be read while the program
    // runs. Only 65536 are kept, yet the rest has to be drained too for head to succeed.
    EXPECT_TRUE(PlatformRunProgram("sh", {"-c", "head -c 300000 /dev/zero >&2"}, true, &many));
    EXPECT_EQ(many.size(), 64u * 1024);
}

TEST(HostOutputs, AreWrittenAsTheyGoAndThroughALink) {
    std::string root = MakeTempDir();
    // These 24 characters are longer than the first write of 4, so a missing truncation would
    // leave a tail behind it.
    WriteTextFile(root + "/target", "an older and longer text");
    fs::create_symlink(root + "/target", root + "/link");
    int out = CreateHostOutput(root + "/link");
    ASSERT_NE(out, FILE_ERROR);
    EXPECT_EQ(FileWrite(out, "one\n", 4), 4);
    EXPECT_EQ(ReadText(root + "/target"), "one\n"); // there before it is closed
    EXPECT_EQ(FileWrite(out, "two\n", 4), 4);
    FileClose(out);
    EXPECT_EQ(ReadText(root + "/target"), "one\ntwo\n");
    // Writing a new file and renaming it over the path would have replaced the link.
    EXPECT_TRUE(fs::is_symlink(root + "/link"));
    EXPECT_EQ(CreateHostOutput(root + "/missing/folder/file"), FILE_ERROR);
}

TEST(HostInputs, AreReadToTheirEndWhateverTheyAre) {
    std::string root = MakeTempDir();
    WriteTextFile(root + "/script", "frames 1\n");
    ASSERT_EQ(mkfifo((root + "/fifo").c_str(), 0600), 0);
    // Opening a pipe normally blocks until the other end is opened too, so the writing needs a
    // thread of its own.
    std::thread writer([&] { WriteTextFile(root + "/fifo", "from a pipe\n"); });
    std::vector<uint8_t> bytes = {1};
    EXPECT_TRUE(ReadHostInput(root + "/fifo", 1 << 20, &bytes));
    writer.join();
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "from a pipe\n");
    EXPECT_TRUE(ReadHostInput(root + "/script", 1 << 20, &bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "frames 1\n");
    EXPECT_TRUE(ReadHostInput("/dev/null", 1 << 20, &bytes));
    EXPECT_TRUE(bytes.empty());
    EXPECT_FALSE(ReadHostInput(root + "/script", 8, &bytes)); // one byte too many
    // The text is exactly 9 bytes, and a size equal to the limit is still allowed.
    EXPECT_TRUE(ReadHostInput(root + "/script", 9, &bytes));
    EXPECT_FALSE(ReadHostInput(root + "/missing", 1 << 20, &bytes));
}
