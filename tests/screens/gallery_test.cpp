// The gallery under the title's frame: its groups and pages, the marks of
// places without picture and of pictures not seen, thumbnails only for
// seen pictures, the full-size view and back, and the debug keys.
#include <regex>

#include "input/dik.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/picture.h"
#include "story/gallery_pictures.h"
#include "tests/screens/screens_harness.h"

using namespace screens_test;

namespace {

const char* const STORY = "header 0\n";

// The title's "翻閱繪捲" and points inside the gallery's buttons (the
// fixture's pictures are 100 x 30, thumbnails and marks 160 x 120).
constexpr int GALLERY_X = 300, GALLERY_Y = 250;
constexpr int GROUP_X = 60;
const int GroupY[7] = {101, 141, 185, 225, 265, 305, 345};
constexpr int DOWN_X = 605, DOWN_Y = 279, UP_X = 605, UP_Y = 242;
constexpr int LEAVE_X = 60, LEAVE_Y = 428;
constexpr int THUMB0_X = 260, THUMB0_Y = 90;

// Colours (blue, green, red) of the marks and pictures, to tell them apart
// on the screen.
constexpr uint8_t NONE_B = 11, NOT_SEEN_B = 22, THUMB_B = 33, FULL_B = 44;

std::string MakeGalleryFolder() {
    std::string dir = MakeTitleFolder(STORY);
    std::vector<ImageArchiveImage> menu = {
        Picture("回顧", 640, 480, 1, 2, 3),    Keyed("離開", 100, 30, 11),
        Picture("down", 30, 30, 5, 5, 5),      Picture("up", 30, 30, 6, 6, 6),
        Picture("無", 160, 120, NONE_B, 0, 0), Picture("未開", 160, 120, NOT_SEEN_B, 0, 0)};
    for (const char* group : {"赫", "左", "向", "芊", "冷水", "竹笙", "結局圖"})
        menu.push_back(Keyed(group, 100, 30, 20));
    WriteArchive(dir + "/img/seeimg0.im4", menu);
    std::vector<ImageArchiveImage> thumbs, full;
    for (int slot = 0; slot < GALLERY_SLOTS; ++slot) {
        const char* name = GalleryPictureName(slot);
        if (!name) continue;
        thumbs.push_back(Picture(Utf8FromBig5(name), 160, 120, THUMB_B, uint8_t(slot), 0));
        if (slot == 0) full.push_back(Picture(Utf8FromBig5(name), 640, 480, FULL_B, 0, 0));
    }
    WriteArchive(dir + "/img/seeimg1.im4", thumbs);
    WriteArchive(dir + "/story/story.im4", full);
    std::filesystem::create_directories(dir + "/wav");
    WriteTextFile(dir + "/wav/ES016.wav", ValidWave(2205));
    return dir;
}

void WriteSeen(const std::string& dir, std::vector<int> slots) {
    std::string bytes(SEEN_FILE_BYTES, '\0');
    for (int s : slots)
        bytes[size_t(s) * 4] = 1;
    WriteTextFile(dir + "/image.see", bytes);
}

// The regions registered in a frame's state, by index.
std::vector<int> Regions(int frame) {
    std::vector<int> out;
    std::string regions = Key(frame, "regions");
    std::regex index("\"index\":([0-9]+)");
    for (auto it = std::sregex_iterator(regions.begin(), regions.end(), index);
         it != std::sregex_iterator(); ++it)
        out.push_back(std::stoi((*it)[1]));
    return out;
}

std::vector<int> Range(int from, int to, std::vector<int> more = {}) {
    std::vector<int> out;
    for (int i = from; i <= to; ++i)
        out.push_back(i);
    out.insert(out.end(), more.begin(), more.end());
    return out;
}

// The blues of the presented picture at the six places, taken in turn.
std::vector<std::vector<int>> Blues;
void TakeBlues() {
    Then([] {
        std::vector<uint8_t> rgba = PlatformLastPictureRgba();
        const int xs[6] = {200, 382, 200, 382, 200, 382}, ys[6] = {38, 38, 176, 176, 311, 311};
        std::vector<int> b;
        for (int i = 0; i < 6; ++i)
            b.push_back(rgba[(size_t(ys[i] + 60) * 640 + xs[i] + 80) * 4 + 2]);
        Blues.push_back(b);
    });
}

// A page being built, then its step: *at is the page as shown.
void AwaitPage(int* at, int* building = nullptr) {
    AwaitStep("GalleryPage", building);
    AwaitStep("GalleryStep", at);
}

// The title's "翻閱繪捲": GalleryOpen, then the first page.
void OpenGallery(int* page = nullptr, int* open = nullptr) {
    Blues.clear();
    AwaitStep("TitleStep");
    ClickAt(GALLERY_X, GALLERY_Y);
    AwaitStep("GalleryOpen", open);
    AwaitPage(page);
}

} // namespace

TEST(Gallery, OpensOnTheFirstGroupWithNothingSeenAndNothingClickable) {
    std::string dir = MakeGalleryFolder();
    int open = -1, page = -1, left = -1;
    OpenGallery(&page, &open);
    Frames(1);
    TakeBlues();
    ClickAt(LEAVE_X, LEAVE_Y);
    AwaitStep("TitleMenu");
    AwaitStep("TitleStep", &left);
    Play(dir, [] { SetScreen(ShowTitle); });
    EXPECT_EQ(Key(open, "music"), "\"wav\\\\start.wav\"") << "the title music goes on";
    EXPECT_EQ(Key(page, "draw"), "\"GalleryDraw\"");
    // "赫" has eight pictures: a second page, and no thumbnail is seen.
    EXPECT_EQ(Regions(page), Range(0, 6, {8, 9}));
    ASSERT_EQ(Blues.size(), 1u);
    EXPECT_EQ(Blues[0], std::vector<int>(6, NOT_SEEN_B));
    EXPECT_NE(Key(left, "sounds_playing").find("ES016"), std::string::npos) << "離開";
}

TEST(Gallery, TheGroupWithOnePictureShowsNoPictureMarksAndNoDown) {
    std::string dir = MakeGalleryFolder();
    int building = -1, page = -1;
    OpenGallery();
    ClickAt(GROUP_X, GroupY[2]);
    AwaitPage(&page, &building);
    Frames(1);
    TakeBlues();
    Play(dir, [] { SetScreen(ShowTitle); });
    EXPECT_NE(Key(building, "sounds_playing").find("ES018"), std::string::npos);
    EXPECT_EQ(Regions(page), Range(0, 6, {8}));
    ASSERT_EQ(Blues.size(), 1u);
    EXPECT_EQ(Blues[0], (std::vector<int>{NOT_SEEN_B, NONE_B, NONE_B, NONE_B, NONE_B, NONE_B}));
}

TEST(Gallery, TheEndingsHaveTwoPagesAndAGroupSwitchReturnsToTheFirst) {
    std::string dir = MakeGalleryFolder();
    WriteSeen(dir, {6 * 12 + 0, 6 * 12 + 10});
    int first = -1, second = -1, up = -1, down = -1, other = -1;
    OpenGallery();
    ClickAt(GROUP_X, GroupY[6]);
    AwaitPage(&first);
    Frames(1);
    TakeBlues();
    ClickAt(DOWN_X, DOWN_Y);
    AwaitPage(&second);
    Frames(1);
    TakeBlues();
    ClickAt(UP_X, UP_Y);
    AwaitPage(&up);
    ClickAt(DOWN_X, DOWN_Y);
    AwaitPage(&down);
    ClickAt(GROUP_X, GroupY[0]);
    AwaitPage(&other);
    Play(dir, [] { SetScreen(ShowTitle); });
    // end01 and end11 are seen: the first page offers end01 and "down".
    EXPECT_EQ(Regions(first), Range(0, 6, {8, 9, 11}));
    ASSERT_EQ(Blues.size(), 2u);
    EXPECT_EQ(Blues[0][0], THUMB_B);
    EXPECT_EQ(Blues[0][1], NOT_SEEN_B);
    // The second page: end07..end11, "無" at the last place, "up", end11's
    // thumbnail (place 10 of the group: the page's place 4).
    EXPECT_EQ(Regions(second), Range(0, 6, {8, 10, 15}));
    EXPECT_EQ(Blues[1],
              (std::vector<int>{NOT_SEEN_B, NOT_SEEN_B, NOT_SEEN_B, NOT_SEEN_B, THUMB_B, NONE_B}));
    EXPECT_EQ(Regions(up), Range(0, 6, {8, 9, 11})) << "up";
    EXPECT_EQ(Regions(down), Range(0, 6, {8, 10, 15})) << "down again";
    EXPECT_EQ(Regions(other), Range(0, 6, {8, 9})) << "赫 from its first page";
}

TEST(Gallery, ASeenPictureOpensFullSizeAndAClickGoesBack) {
    std::string dir = MakeGalleryFolder();
    WriteSeen(dir, {0});
    int page = -1, view = -1, back = -1;
    static int fullBlue;
    fullBlue = -1;
    OpenGallery(&page);
    ClickAt(THUMB0_X, THUMB0_Y);
    AwaitStep("GalleryView");
    AwaitStep("GalleryViewStep", &view);
    Frames(1);
    Then([] { fullBlue = PlatformLastPictureRgba()[(240 * 640 + 320) * 4 + 2]; });
    ClickAt(300, 300);
    AwaitPage(&back);
    Play(dir, [] { SetScreen(ShowTitle); });
    EXPECT_EQ(Regions(page), Range(0, 6, {8, 9, 11}));
    EXPECT_EQ(Key(view, "draw"), "\"GalleryViewDraw\"");
    EXPECT_NE(Key(view, "sounds_playing").find("ES023"), std::string::npos);
    EXPECT_EQ(fullBlue, FULL_B) << "EC001 at full size";
    EXPECT_GT(back, view);
}

TEST(Gallery, APictureThatCannotBeLoadedStaysOnThePage) {
    std::string dir = MakeGalleryFolder();
    WriteSeen(dir, {1}); // EC002 has a thumbnail but no full-size picture
    int page = -1, after = -1;
    OpenGallery(&page);
    ClickAt(440, THUMB0_Y);
    Frames(2);
    Mark(&after);
    Play(dir, [] { SetScreen(ShowTitle); });
    EXPECT_EQ(Regions(page), Range(0, 6, {8, 9, 12}));
    EXPECT_EQ(Key(after, "step"), "\"GalleryStep\"");
}

TEST(Gallery, HoldingDG69WhenAPageOpensCountsEveryPictureSeen) {
    std::string dir = MakeGalleryFolder();
    int held = -1, released = -1;
    Then([] {
        for (int key : {DIK_D, DIK_G, DIK_6, DIK_9})
            PlatformScriptKey(key, true);
    });
    OpenGallery(&held);
    Then([] {
        for (int key : {DIK_D, DIK_G, DIK_6, DIK_9})
            PlatformScriptKey(key, false);
    });
    ClickAt(GROUP_X, GroupY[1]);
    AwaitPage(&released);
    Play(dir, [] { SetScreen(ShowTitle); });
    EXPECT_EQ(Regions(held), Range(0, 6, {8, 9, 11, 12, 13, 14, 15, 16}));
    // Without the keys the next page counts nothing seen again.
    EXPECT_EQ(Regions(released), Range(0, 6, {8}));
    EXPECT_FALSE(GameFileExists("image.see")) << "the gallery only reads the file";
}
