// The menu snapshot.
#include <gtest/gtest.h>

#include "display/display.h"
#include "platform/picture.h"
#include "tests/ui/pixels.h"
#include "ui/snapshot.h"

namespace {

// Checks that a copy of the back buffer can be taken, drawn back and released. Each test fills the
// global BackBuffer with a known colour, takes the picture, then clears the buffer so that what
// DrawSnapshot puts there can only have come from MenuSnapshot. MenuSnapshot is global too and is
// released after each test, which the test expecting it to be null relies on.
class SnapshotTest : public ::testing::Test {
  protected:
    void SetUp() override { BackBuffer = CreateSurface(640, 480, PixelLayout::XRGB8888); }
    void TearDown() override {
        ReleaseSnapshot();
        DestroySurface(BackBuffer);
        BackBuffer = nullptr;
    }
};

TEST_F(SnapshotTest, NothingIsDrawnBeforeTheSnapshotExists) {
    Fill(BackBuffer, 0x112233);
    DrawSnapshot();
    // Drawing must not create the surface as a side effect.
    EXPECT_EQ(MenuSnapshot, nullptr);
    EXPECT_EQ(CountOther(BackBuffer, 0, 0, 640, 480, 0x112233), 0);
}

TEST_F(SnapshotTest, EachOpeningTakesAFreshPictureIntoTheSameSurface) {
    Fill(BackBuffer, 0x0000AA);
    EnsureSnapshot();
    PlatformSurface* first = MenuSnapshot;
    ASSERT_NE(first, nullptr);
    TakeSnapshot();
    Fill(BackBuffer, 0);
    DrawSnapshot();
    EXPECT_EQ(PixelAt(BackBuffer, 639, 479), 0x0000AAu);

    Fill(BackBuffer, 0x00BB00);
    // One odd pixel at the origin shows that the second picture replaces the first in full.
    FillRect(BackBuffer, 0, 0, 1, 1, 0x123456);
    EnsureSnapshot();
    TakeSnapshot();
    // The surface is reused, so a pointer kept from the first opening still holds.
    EXPECT_EQ(MenuSnapshot, first);
    Fill(BackBuffer, 0);
    DrawSnapshot();
    EXPECT_EQ(PixelAt(BackBuffer, 0, 0), 0x123456u);
    EXPECT_EQ(PixelAt(BackBuffer, 320, 240), 0x00BB00u);
    ReleaseSnapshot();
    EXPECT_EQ(MenuSnapshot, nullptr);
}

TEST_F(SnapshotTest, TakingWithoutEnsuringMakesTheSurface) {
    Fill(BackBuffer, 0x445566);
    TakeSnapshot();
    ASSERT_NE(MenuSnapshot, nullptr);
    EXPECT_EQ(PixelAt(MenuSnapshot, 10, 10), 0x445566u);
}

TEST_F(SnapshotTest, CopyGoesOnlyIntoAScreenSizedSurface) {
    Fill(BackBuffer, 0x778899);
    PlatformSurface* own = CreateSurface(640, 480, PixelLayout::XRGB8888);
    PlatformSurface* small = CreateSurface(320, 240, PixelLayout::XRGB8888);
    CopyBackBufferTo(own);
    CopyBackBufferTo(small);
    CopyBackBufferTo(nullptr);
    EXPECT_EQ(PixelAt(own, 100, 100), 0x778899u);
    // The 320 x 240 surface stays black: a wrong size is refused whole, not filled with a part.
    EXPECT_EQ(CountOther(small, 0, 0, 320, 240, 0), 0);
    DestroySurface(own);
    DestroySurface(small);
}

} // namespace
