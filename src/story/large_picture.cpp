// large_picture.cpp: a picture larger than the screen scrolled through in a
// given time, or a picture shown still, until the player clicks.
#include <cstdlib>
#include <cstring>
#include <string>

#include "display/surfaces.h"
#include "frame/frame.h"
#include "game/random.h"
#include "input/input.h"
#include "platform/big5.h"
#include "platform/message_box.h"
#include "platform/rect.h"
#include "story/event_runner.h"
#include "story/gallery_pictures.h"
#include "story/story_screen.h"

// Shows the picture named by a command payload, either still or through a 480-row window that
// moves down or up over a given time. StartLargePicture loads it into StoryLayers[1], marks it as
// seen and fills LargePicture; LargePictureStep then advances the window by FrameTime until a
// click. Finish hands control back to EventRunner.
LargePictureState LargePicture;

namespace {

constexpr int32_t ScreenRows = 480;
// A row no picture has: the first step of a scroll always draws.
constexpr int32_t NoRow = -2;

// Both halves of LargePictureStep come here on a click, so a scroll can be cut short.
int Finish() {
    LoadDialogBox();
    StoryStepProc = EventRunner;
    StoryDrawProc = nullptr;
    return 0;
}

} // namespace

void RecordSeenPicture(const char* name) {
    int32_t seen[GALLERY_SLOTS];
    bool any = false;
    for (int slot = 0; slot < GALLERY_SLOTS; ++slot) {
        const char* n = GalleryPictureName(slot);
        if (!n || std::strcmp(n, name) != 0) continue;
        // Read once, at the first match: until then seen holds nothing usable, and a second read
        // would drop the marks already set. A picture in several slots is marked in all of them.
        if (!any) ReadSeenPictures(seen);
        any = true;
        // Zero would mean "not seen": the mark is never zero.
        int mark = NextRandom();
        seen[slot] = mark ? mark : 1;
    }
    if (any) WriteSeenPictures(seen);
}

void StartLargePicture(const char* payload) {
    std::string text = payload ? payload : "";
    size_t comma = text.find(',');
    std::string name = text.substr(0, comma);

    ImageRecord* record = LoadImageRecord("story\\story.im4", name.c_str());
    // The old record is freed only when the load did not return that same one, which would leave
    // the layer dangling.
    if (StoryLayers[1] && StoryLayers[1] != record) FreeImageRecord(StoryLayers[1]);
    StoryLayers[1] = record;
    if (!record) {
        std::string message = MessageText("沒有%s這張圖");
        size_t at = message.find("%s");
        message.replace(at, 2, name);
        PlatformMessageBox(message.c_str(), GameCaption, MB_OK);
        return;
    }
    RecordSeenPicture(name.c_str());

    int32_t mode = 0;
    uint32_t duration = 1;
    if (comma != std::string::npos) {
        std::string rest = text.substr(comma + 1);
        size_t second = rest.find(',');
        if (second != std::string::npos) {
            mode = static_cast<int32_t>(std::strtol(rest.c_str(), nullptr, 10));
            rest = rest.substr(second + 1);
            size_t third = rest.find(',');
            // The time counts only when a third comma follows it: "pic,1,5000," scrolls for 5000,
            // while "pic,1,5000" gets 0.
            long d = third != std::string::npos ? std::strtol(rest.c_str(), nullptr, 10) : 0;
            // A negative time would never be reached: it shows at once.
            duration = d > 0 ? static_cast<uint32_t>(d) : 0;
        }
    }

    LargePictureState& lp = LargePicture;
    lp.Duration = duration;
    if (mode == 1 || mode == 2) {
        // A picture 1200 rows high has 720 as its last top row; mode 1 runs from 0 to 720, mode 2
        // back from 720 to 0.
        int32_t last = record->Height - ScreenRows;
        lp.StartRow = mode == 1 ? 0 : last;
        lp.EndRow = mode == 1 ? last : 0;
        lp.Source = PlatformRect{0, NoRow, record->Width, NoRow + ScreenRows};
        lp.Elapsed = 0;
    } else {
        lp.StartRow = 0;
        // Differs from Source.top, which makes the first step draw; that step sets it to 0, and
        // later steps find nothing to do.
        lp.EndRow = -1;
        lp.Source = PlatformRect{0, 0, 640, ScreenRows};
        lp.Elapsed = duration;
    }
    StoryDrawProc = nullptr;
    StoryStepProc = LargePictureStep;
}

int LargePictureStep() {
    LargePictureState& lp = LargePicture;
    lp.Elapsed += FrameTime;
    int32_t row;
    if (lp.Elapsed < lp.Duration) {
        if (MouseLeftClick) return Finish();
        // From 0 to 720, a quarter of the time gives row 180. The product is 64-bit so that it
        // does not overflow, and the difference is negative in mode 2.
        row = static_cast<int32_t>(lp.StartRow +
                                   int64_t{lp.EndRow - lp.StartRow} * lp.Elapsed / lp.Duration);
    } else {
        // Tested before the early return below, or a picture at rest could not be closed.
        if (MouseLeftClick) return Finish();
        row = lp.EndRow;
        if (lp.Source.top == lp.EndRow) return 0;
        if (lp.EndRow == -1) {
            lp.EndRow = 0;
            row = 0;
        }
        lp.Elapsed = lp.Duration;
    }
    lp.Source.top = row;
    lp.Source.bottom = row + ScreenRows;
    BlendRecord(0, 0, StoryLayers[1], &lp.Source);
    BlitSurfaceFast(SceneSurface, 0, 0, ComposeSurface, nullptr, DDBLTFAST_WAIT);
    return 0;
}
