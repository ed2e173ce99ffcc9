// The programs' entry on Windows hands main its arguments in UTF-8: this
// test program's own main (below) keeps them, and wine_test.sh starts it
// with a Chinese argument.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <windows.h>

namespace {

std::vector<std::string> Arguments;

TEST(WindowsEntry, MainHasTheCommandLineInUtf8) {
    ASSERT_GE(Arguments.size(), 2u);
    EXPECT_EQ(Arguments.back(), "--遊戲資料夾=\xE9\x9D\x88"); // 靈
}

TEST(WindowsEntry, TheManifestMakesTheNarrowCallsUtf8) {
    // Windows 10 1903 and later read the manifest's active code page.
    EXPECT_EQ(GetACP(), 65001u);
}

} // namespace

int main(int argc, char** argv) {
    Arguments.assign(argv, argv + argc);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
