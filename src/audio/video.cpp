// video.cpp: the video player over the platform's clip decoder. The
// platform decodes and shows the pictures while the game waits for
// messages; this module starts and stops the clip, turns failures into the
// player's messages and calls the finish procedure once.
#include "audio/video.h"

#include "platform/big5.h"
#include "platform/message_box.h"
#include "platform/video.h"

namespace {

VideoFinishProc FinishProc = nullptr; // called at the end or the stop

bool Playing = false; // between PlayVideo and StopVideo
std::string Path;     // the clip's path while it plays
const char* const Caption = "DXAVI Error";

void VideoErrorBox(const char* utf8) {
    PlatformMessageBox(MessageText(utf8), Caption, MB_OK);
}

} // namespace

int PlayVideo(const char* path, VideoFinishProc finishProc, const VideoRect* rect) {
    FinishProc = finishProc;
    // What a failed start leaves is released by the next StopVideo.
    Playing = false;
    Path = path ? path : "";
    if (!PlatformOpenVideo(path)) {
        VideoErrorBox("無法開啟 AVI 檔案");
        return 0;
    }
    PlatformVideoRect where;
    if (rect) {
        where.left = rect->left;
        where.top = rect->top;
        where.right = rect->right;
        where.bottom = rect->bottom;
    }
    if (!PlatformRunVideo(rect ? &where : nullptr, VideoNotifyMessage)) {
        VideoErrorBox("無法撥放 AVI 檔案");
        return 0;
    }
    Playing = true;
    return 1;
}

int StopVideo(VideoFinishProc finishProc) {
    FinishProc = finishProc;
    PlatformCloseVideo();
    Playing = false;
    Path.clear();
    if (!FinishProc) return 0;
    VideoFinishProc proc = FinishProc;
    FinishProc = nullptr;
    return proc();
}

intptr_t VideoWindowProc(uint32_t message, uintptr_t, intptr_t) {
    if (message != VideoNotifyMessage || !PlatformVideoOpen()) return 0;
    int32_t code;
    intptr_t param1, param2;
    while (PlatformGetVideoEvent(&code, &param1, &param2)) {
        if (code == VIDEO_EVENT_COMPLETE) {
            StopVideo(FinishProc);
            return 1;
        }
    }
    return 1;
}

int RepaintVideo() {
    return Playing && PlatformRepaintVideo() ? 1 : 0;
}

const char* PlayingVideoPath() {
    return Playing && PlatformVideoOpen() ? Path.c_str() : nullptr;
}
