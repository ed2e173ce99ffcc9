// gallery.cpp: the title's gallery: seven groups of pictures, six
// thumbnails a page, the seen ones clickable and shown full size. The
// pictures seen are those that story events have shown ("image.see").
#include "audio/sound.h"
#include "display/display.h"
#include "display/image_archive.h"
#include "draw/surface.h"
#include "game/screen_images.h"
#include "input/dik.h"
#include "input/input.h"
#include "platform/big5.h"
#include "screens/screens.h"
#include "story/gallery_pictures.h"
#include "ui/hotregion.h"

namespace {

const char* const MenuImages = "img\\seeimg0.im4";
const char* const ThumbImages = "img\\seeimg1.im4";
const char* const FullImages = "story\\story.im4";

// Slots of the gallery's images among the shared screen image slots, after
// the title's own (0..5), which the title's buttons still use on return.
enum GallerySlot {
    BACKGROUND = 6,
    GROUP_BUTTONS = 7, // seven
    LEAVE = 14,
    DOWN,
    UP,
    NO_PICTURE,
    NOT_SEEN,
    THUMBNAILS = 19, // six
    FULL_PICTURE = 25,
};

// Regions: the group buttons are 0..6.
enum { REGION_LEAVE = 8, REGION_DOWN = 9, REGION_UP = 10, REGION_THUMBS = 11, REGION_COUNT = 17 };

const char* const GroupButtons[GALLERY_GROUPS] = {"赫", "左", "向", "芊", "冷水", "竹笙", "結局圖"};
const int GroupY[GALLERY_GROUPS] = {91, 131, 175, 215, 255, 295, 335};
const int ThumbX[6] = {200, 382, 200, 382, 200, 382};
const int ThumbY[6] = {38, 38, 176, 176, 311, 311};

// Both keep their values while a full picture is shown, so closing it comes back to the same page.
int Group = 0;      // 0..6
int FirstPlace = 0; // 0 or 6

// The bound on place matters because names lie in one run over all groups: without it, the place
// after a group's last would find the first picture of the next group.
bool HasPicture(int group, int place) {
    return place < GALLERY_PLACES && GalleryPictureName(group * GALLERY_PLACES + place) != nullptr;
}

// A filled slot is kept, so reopening the gallery loads only what is absent, and a load that
// failed is tried again.
void LoadIfEmpty(int slot, const char* archive, const char* nameBig5) {
    if (!ScreenImages[slot]) ScreenImages[slot] = LoadImageSurface(archive, nameBig5, 0);
}

// The slot is emptied as well, since the drawing code takes any non-null slot for a live surface.
void Release(int slot) {
    if (ScreenImages[slot]) DestroySurface(ScreenImages[slot]);
    ScreenImages[slot] = nullptr;
}

bool Held(int key) {
    return (KeyState[key] & 0x80) != 0;
}

} // namespace

// Control passes through StepProc: this loads the shared images once, GalleryPage lays out a page
// and installs GalleryStep and GalleryDraw, and a click on a thumbnail leads to GalleryView, whose
// own click returns to GalleryPage.
int GalleryOpen() {
    Group = 0;
    FirstPlace = 0;
    LoadIfEmpty(BACKGROUND, MenuImages, B5("回顧"));
    LoadIfEmpty(LEAVE, MenuImages, B5("離開"));
    LoadIfEmpty(DOWN, MenuImages, "down");
    LoadIfEmpty(UP, MenuImages, "up");
    for (int g = 0; g < GALLERY_GROUPS; ++g)
        LoadIfEmpty(GROUP_BUTTONS + g, MenuImages, B5(GroupButtons[g]));
    LoadIfEmpty(NO_PICTURE, MenuImages, B5("無"));
    LoadIfEmpty(NOT_SEEN, MenuImages, B5("未開"));
    StepProc = GalleryPage;
    return 0;
}

// Runs once for each page shown, not every frame: it ends by handing over to GalleryStep, which
// comes back here when the group or the page changes.
int GalleryPage() {
    int32_t seen[GALLERY_SLOTS];
    ReadSeenPictures(seen); // a missing file leaves every entry 0
    // With D, G, 6 and 9 held together while the page is built, every picture counts as seen. Only
    // the local array changes, so the next page built without the keys goes by what was read
    // again.
    if (Held(DIK_D) && Held(DIK_G) && Held(DIK_6) && Held(DIK_9))
        for (int32_t& s : seen)
            s = 1;
    if (!HasPicture(Group, FirstPlace)) FirstPlace = 0;

    for (int i = 0; i < 6; ++i) {
        // The slots still hold the last page's thumbnails, so each is released before it is
        // refilled; a place without a picture leaves its slot null.
        Release(THUMBNAILS + i);
        int place = FirstPlace + i;
        if (HasPicture(Group, place))
            ScreenImages[THUMBNAILS + i] = LoadImageSurface(
                ThumbImages, GalleryPictureName(Group * GALLERY_PLACES + place), 0);
    }
    PlatformSurface* background = ScreenImages[BACKGROUND];
    for (int i = 0; i < 6; ++i) {
        // The marks are painted into the background surface itself. All six cells are therefore
        // marked anew on each page, covering the last page's marks; a seen picture's thumbnail is
        // later drawn over its mark.
        PlatformSurface* mark =
            ScreenImages[HasPicture(Group, FirstPlace + i) ? NOT_SEEN : NO_PICTURE];
        if (background && mark)
            BlitSurfaceFast(background, ThumbX[i], ThumbY[i], mark, nullptr, DDBLTFAST_WAIT);
    }

    ClearHotRegions();
    for (int g = 0; g < GALLERY_GROUPS; ++g)
        SetHotRegion(g, ScreenImages[GROUP_BUTTONS + g], nullptr, 23, GroupY[g], 1, 1);
    SetHotRegion(REGION_LEAVE, ScreenImages[LEAVE], TitleMenu, 45, 418, 1, 1);
    // A picture at place 6 means the group has a second page.
    if (HasPicture(Group, 6) && FirstPlace == 0)
        SetHotRegion(REGION_DOWN, ScreenImages[DOWN], nullptr, 595, 269, 1, 1);
    if (FirstPlace == 6) SetHotRegion(REGION_UP, ScreenImages[UP], nullptr, 595, 232, 1, 1);
    for (int i = 0; i < 6; ++i) {
        int slot = Group * GALLERY_PLACES + FirstPlace + i;
        // An unseen picture gets no region, so it can be neither clicked nor drawn by GalleryDraw,
        // and its mark stays visible.
        if (!HasPicture(Group, FirstPlace + i) || seen[slot] == 0) continue;
        // The region's index tells the picture: place first place + (index - 11).
        SetHotRegion(REGION_THUMBS + i, ScreenImages[THUMBNAILS + i], nullptr, ThumbX[i], ThumbY[i],
                     1, 1);
    }
    StepProc = GalleryStep;
    DrawProc = GalleryDraw;
    return 0;
}

int GalleryStep() {
    // The count is one past the last thumbnail region, 11 + 5 = 16.
    HitTestRegions(MousePos.x, MousePos.y, REGION_COUNT);
    if (!MouseLeftClick || HoverIndex < 0) return 0;
    // The region's index decides what a click does; the actions given to the regions are not
    // consulted here.
    int hit = HoverIndex;
    if (hit == REGION_LEAVE) {
        PlaySoundFile("wav\\ES016.wav", 0);
        StepProc = TitleMenu;
    } else if (hit == REGION_DOWN) {
        if (HasPicture(Group, 6)) {
            FirstPlace = 6;
            StepProc = GalleryPage;
        }
    } else if (hit == REGION_UP) {
        FirstPlace = 0;
        StepProc = GalleryPage;
    } else if (hit < GALLERY_GROUPS) {
        PlaySoundFile("wav\\ES018.wav", 0);
        FirstPlace = 0;
        Group = hit;
        StepProc = GalleryPage;
    } else if (hit >= REGION_THUMBS && hit < REGION_COUNT) {
        Release(FULL_PICTURE);
        // On the second page, region 13 gives place 6 + 13 - 11 = 8 of the group.
        const char* name =
            GalleryPictureName(Group * GALLERY_PLACES + FirstPlace + hit - REGION_THUMBS);
        if (name) ScreenImages[FULL_PICTURE] = LoadImageSurface(FullImages, name, 1);
        // When the picture could not be loaded, the step stays as it is and the page remains on
        // screen.
        if (ScreenImages[FULL_PICTURE]) StepProc = GalleryView;
    }
    return 0;
}

int GalleryDraw() {
    if (ScreenImages[BACKGROUND])
        BlitSurfaceFast(BackBuffer, 0, 0, ScreenImages[BACKGROUND], nullptr, DDBLTFAST_WAIT);
    DrawRegionCell(HoverIndex, 0, DDBLTFAST_WAIT);
    // Thumbnails are drawn whether or not the mouse is over them, while the other regions are
    // drawn only when hovered.
    for (int i = REGION_THUMBS; i < REGION_COUNT; ++i)
        if (HotRegionTable[i].Image) DrawRegionCell(i, 0, DDBLTFAST_WAIT);
    return 0;
}

// A single step between page and picture, so that the sound plays once and not every frame.
int GalleryView() {
    if (ScreenImages[FULL_PICTURE]) {
        PlaySoundFile("wav\\ES023.wav", 0);
        StepProc = GalleryViewStep;
        DrawProc = GalleryViewDraw;
    } else {
        StepProc = GalleryOpen;
    }
    return 0;
}

int GalleryViewStep() {
    // Going to GalleryPage rather than GalleryOpen keeps the group and page, and puts GalleryDraw
    // back. The full picture stays in its slot until another thumbnail is clicked.
    if (MouseLeftClick) StepProc = GalleryPage;
    return 0;
}

int GalleryViewDraw() {
    if (ScreenImages[FULL_PICTURE])
        BlitSurfaceFast(BackBuffer, 0, 0, ScreenImages[FULL_PICTURE], nullptr, DDBLTFAST_WAIT);
    return 0;
}
