// The hot-region table: registration, hit tests and drawing cells.
#include <gtest/gtest.h>

#include "display/display.h"
#include "input/input.h"
#include "platform/picture.h"
#include "tests/ui/pixels.h"
#include "ui/hotregion.h"

namespace {

// Two procedures for entries to carry: the table only stores and gives back.
int ActionA() {
    return 1;
}
int ActionB() {
    return 2;
}

// The region table, HoverIndex and BackBuffer are globals that outlast a test, so the fixture
// clears the table on both sides of each test and gives each one its own 640 x 480 back buffer.
class HotRegionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        BackBuffer = CreateSurface(640, 480, PixelLayout::XRGB8888);
        ClearHotRegions();
    }
    void TearDown() override {
        // The table goes first, because its entries point at the surfaces destroyed below. It does
        // not own them: the fixture keeps every GridImage in images and frees it once.
        ClearHotRegions();
        DestroySurface(BackBuffer);
        BackBuffer = nullptr;
        for (PlatformSurface* s : images)
            DestroySurface(s);
    }
    // An image of cols x rows cells, cell (c, r) filled with CellColour.
    PlatformSurface* GridImage(int width, int height, int cols, int rows) {
        PlatformSurface* s = CreateSurface(width, height, PixelLayout::XRGB8888);
        images.push_back(s);
        // Whole-number division, as the table does it: 200 pixels in 3 columns give cells of 66,
        // and the last two columns of pixels stay unfilled.
        int cw = width / cols, ch = height / rows;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c)
                FillRect(s, c * cw, r * ch, c * cw + cw, r * ch + ch, CellColour(c, r));
        return s;
    }
    // The row goes into red and the column into blue, each counted from 1, so no cell has the
    // background's 0. Cell (1, 1) is 0x200020.
    static uint32_t CellColour(int c, int r) { return 0x100000u * (r + 1) + 0x10u * (c + 1); }
    std::vector<PlatformSurface*> images;
};

TEST_F(HotRegionTest, BoxIncludesItsTopLeftAndExcludesItsFarEdges) {
    // The rectangle is relative to the position: right is 100 + 44 = 144 and bottom 50 + 44 = 94.
    // The last pixel hit is therefore (143, 93).
    SetHotRect(0, "option", ActionA, 100, 50, BoxRect{0, 0, 44, 44});
    struct Case {
        int x, y, hover;
    } cases[] = {{100, 50, 0}, {143, 93, 0},  {144, 50, -1}, {100, 94, -1},
                 {99, 50, -1}, {100, 49, -1}, {143, 94, -1}};
    // With a single entry in slot 0 both hit tests must agree. Misses follow hits here, so a
    // HoverIndex left over from an earlier point would show.
    for (const Case& c : cases) {
        HitTestRegions(c.x, c.y, 1);
        EXPECT_EQ(HoverIndex, c.hover) << c.x << "," << c.y;
        HitTestUsedRegions(c.x, c.y);
        EXPECT_EQ(HoverIndex, c.hover) << c.x << "," << c.y;
    }
    EXPECT_EQ(HotRegionTable[0].Right, 144);
    EXPECT_EQ(HotRegionTable[0].Bottom, 94);
    EXPECT_EQ(HotRegionTable[0].Action, ActionA);
}

TEST_F(HotRegionTest, HitTestsFindTheLowerOfOverlappingEntriesAndForgetOnMiss) {
    PlatformSurface* img = GridImage(50, 50, 1, 1);
    // Entry 0 covers 0 to 49 both ways and entry 1 covers 20 to 69. Point (30, 30) lies in both,
    // (60, 60) only in entry 1.
    SetHotRegion(0, img, ActionA, 0, 0, 1, 1);
    SetHotRegion(1, img, ActionB, 20, 20, 1, 1);
    HitTestRegions(30, 30, 2);
    EXPECT_EQ(HoverIndex, 0);
    HitTestRegions(60, 60, 2);
    EXPECT_EQ(HoverIndex, 1);
    HitTestRegions(30, 30, 0);
    EXPECT_EQ(HoverIndex, -1) << "count 0 finds nothing";
    HitTestRegions(30, 30, -5);
    EXPECT_EQ(HoverIndex, -1);
    HitTestRegions(30, 30, 1000); // more than the table holds: only 64 tested
    EXPECT_EQ(HoverIndex, 0);
}

// The clicked entry's action: only with a click, only over an entry that
// has one, never for an index a screen set out of the table.
TEST_F(HotRegionTest, TheClickedActionIsTheHoveredEntrysOnAClick) {
    PlatformSurface* img = GridImage(50, 50, 1, 1);
    SetHotRegion(0, img, ActionA, 0, 0, 1, 1);
    SetHotRegion(1, img, nullptr, 100, 0, 1, 1);
    struct Case {
        int32_t hover, click;
        ScreenProc action;
    } cases[] = {{0, 1, ActionA},
                 {0, 0, nullptr},
                 {1, 1, nullptr},
                 {-1, 1, nullptr},
                 {HotRegionCount, 1, nullptr}};
    for (const Case& c : cases) {
        HoverIndex = c.hover;
        MouseLeftClick = c.click;
        EXPECT_EQ(ClickedRegionAction(), c.action) << c.hover << " " << c.click;
    }
    MouseLeftClick = 0;
}

TEST_F(HotRegionTest, UsedRegionsStopAtTheFirstFreeEntry) {
    SetHotRect(0, "a", 0, 0, 0, BoxRect{0, 0, 100, 20});
    SetHotRect(1, "b", 0, 0, 20, BoxRect{0, 0, 100, 0});  // listed, never hit
    SetHotRect(3, "d", 0, 0, 60, BoxRect{0, 0, 100, 20}); // after the gap at 2
    HitTestUsedRegions(10, 10);
    EXPECT_EQ(HoverIndex, 0);
    // Row 20 is just past entry 0, whose bottom edge is excluded, and is the top of entry 1, which
    // has no height and so contains no point.
    HitTestUsedRegions(10, 20);
    EXPECT_EQ(HoverIndex, -1);
    HitTestUsedRegions(10, 65);
    EXPECT_EQ(HoverIndex, -1) << "entries after a free one are never tested";
    // The counted test passes over the free entry at 2 and goes on to 3, which covers rows 60 to
    // 79; the count must be at least 4 to reach it.
    HitTestRegions(10, 65, 4);
    EXPECT_EQ(HoverIndex, 3);
    HitTestUsedRegions(500, 500);
    EXPECT_EQ(HoverIndex, -1);
}

TEST_F(HotRegionTest, GridCellsAndTheCellDrawn) {
    // 200 / 3 = 66: the two pixels left over never show.
    PlatformSurface* img = GridImage(200, 60, 3, 2);
    // The return value is the bottom edge of one cell, y plus the cell height, not of the whole
    // image, which is 60 high.
    EXPECT_EQ(SetHotRegion(5, img, 0, 10, 20, 3, 2), 20 + 30);
    const HotRegion& r = HotRegionTable[5];
    EXPECT_EQ(r.CellWidth, 66);
    EXPECT_EQ(r.CellHeight, 30);
    EXPECT_EQ(r.Right, 76);
    EXPECT_EQ(DrawRegionCell(5, 4, DDBLTFAST_WAIT), DD_OK);
    // Cell 4 is column 1 of row 1, drawn at (10, 20) and one cell large.
    EXPECT_EQ(PixelAt(BackBuffer, 10, 20), CellColour(1, 1));
    EXPECT_EQ(PixelAt(BackBuffer, 75, 49), CellColour(1, 1));
    // Exactly one cell of pixels, 1980, has changed, so nothing spilled over from the neighbouring
    // cells.
    EXPECT_EQ(CountOther(BackBuffer, 0, 0, 640, 480, 0), 66 * 30);
    // A cell beyond the image draws nothing and reports the blit's failure.
    Fill(BackBuffer, 0);
    // Three columns by two rows give cells 0 to 5; 6 would start a third row.
    EXPECT_NE(DrawRegionCell(5, 6, DDBLTFAST_WAIT), DD_OK);
    EXPECT_NE(DrawRegionCell(5, -1, DDBLTFAST_WAIT), DD_OK);
    EXPECT_EQ(CountOther(BackBuffer, 0, 0, 640, 480, 0), 0);
}

TEST_F(HotRegionTest, NothingIsDrawnForNoneFreeOrRectangleEntries) {
    SetHotRect(2, "text of an option", 0, 0, 0, BoxRect{0, 0, 50, 50});
    // DD_OK is 0 as well, so an index outside the table or a free entry looks like success to the
    // caller. Only an entry that is in use but holds no picture reports a failure.
    EXPECT_EQ(DrawRegionCell(-1, 0, DDBLTFAST_WAIT), 0);
    EXPECT_EQ(DrawRegionCell(0, 0, DDBLTFAST_WAIT), 0);
    EXPECT_EQ(DrawRegionCell(64, 0, DDBLTFAST_WAIT), 0);
    EXPECT_NE(DrawRegionCell(2, 0, DDBLTFAST_WAIT), DD_OK) << "a text is not a picture";
    EXPECT_EQ(CountOther(BackBuffer, 0, 0, 640, 480, 0), 0);
}

TEST_F(HotRegionTest, FailedRegistrationLeavesTheEntryAsItWas) {
    // A null image returns 0 and leaves the entry free, so the point at its corner finds nothing.
    EXPECT_EQ(SetHotRegion(0, nullptr, ActionA, 5, 5, 1, 1), 0);
    EXPECT_EQ(HotRegionTable[0].Image, nullptr);
    HitTestRegions(5, 5, 1);
    EXPECT_EQ(HoverIndex, -1);

    PlatformSurface* img = GridImage(40, 40, 1, 1);
    SetHotRegion(1, img, ActionA, 0, 0, 1, 1);
    // This refusal returns a nonzero value and still stores nothing, so the return value alone
    // does not tell whether the entry was replaced.
    EXPECT_NE(SetHotRegion(1, img, ActionB, 100, 100, 0, 1), 0) << "no columns";
    EXPECT_EQ(HotRegionTable[1].Action, ActionA);
    EXPECT_EQ(HotRegionTable[1].X, 0);
    // Valid indexes are 0 to 63; the first one past either end is refused with 0.
    EXPECT_EQ(SetHotRegion(64, img, ActionB, 0, 0, 1, 1), 0);
    EXPECT_EQ(SetHotRegion(-1, img, ActionB, 0, 0, 1, 1), 0);
    ClearHotRegions();
    EXPECT_EQ(HotRegionTable[1].Image, nullptr);
    EXPECT_EQ(HotRegionTable[1].Right, 0);
    EXPECT_EQ(HoverIndex, -1);
}

TEST_F(HotRegionTest, SourceColourKeyStaysTransparentWithFlag17) {
    PlatformSurface* img = GridImage(20, 10, 1, 1);
    FillRect(img, 0, 0, 10, 10, 0x00FF00FF); // the key colour on the left half
    img->hasColorKey = true;
    img->colorKey = 0x00FF00FF;
    Fill(BackBuffer, 0x123456);
    SetHotRegion(0, img, 0, 0, 0, 1, 1);
    // DDBLTFAST_WAIT is 0x10 and DDBLTFAST_SRCCOLORKEY is 0x01, together the 17 of the test's
    // name. Without the second flag the key colour is copied like any other, as the later draw
    // shows.
    EXPECT_EQ(DrawRegionCell(0, 0, DDBLTFAST_WAIT | DDBLTFAST_SRCCOLORKEY), DD_OK);
    EXPECT_EQ(PixelAt(BackBuffer, 2, 2), 0x123456u);
    EXPECT_EQ(PixelAt(BackBuffer, 15, 2), CellColour(0, 0));
    EXPECT_EQ(DrawRegionCell(0, 0, DDBLTFAST_WAIT), DD_OK);
    EXPECT_EQ(PixelAt(BackBuffer, 2, 2), 0xFF00FFu);
    // A cell reaching past the back buffer's edge is refused whole, as a
    // fast blit without a clipper is, and nothing is written past it.
    SetHotRegion(1, img, 0, 630, 475, 1, 1);
    // The cell would end at 630 + 20 = 650 and 475 + 10 = 485. Pixel (639, 479) lies in the part
    // that would fit and still keeps the background.
    EXPECT_EQ(DrawRegionCell(1, 0, DDBLTFAST_WAIT), DDERR_INVALIDRECT);
    EXPECT_EQ(PixelAt(BackBuffer, 639, 479), 0x123456u);
}

} // namespace
