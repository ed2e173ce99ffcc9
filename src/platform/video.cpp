// video.cpp: one clip decoded with FFmpeg in slices on the main thread.
//
// The demuxer's packets are taken as they come: the sound's are decoded at
// once, converted to the device's format and queued in the audio stream,
// which is kept about half a second ahead of the clock; the picture's wait in
// a queue until the picture before them has been shown. The clock is the
// sound heard so far; without sound, or once the sound has run out, it is
// the platform clock. Each pump shows the newest picture whose time has
// come and skips the older ones, so a slow machine loses pictures, never
// sound.
#include "platform/video.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <climits>
#include <cstring>
#include <deque>
#include <vector>

#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/picture.h"
#include "platform/start.h"

namespace {

constexpr int PictureWidth = 640;
constexpr int PictureHeight = 480;
constexpr uint32_t SoundAheadMs = 500;
// Picture packets held while the sound is read ahead; a file that
// interleaves worse than this plays on the clock instead.
constexpr size_t MaxHeldPackets = 512;
// Packets in a row that a decoder refuses before the clip counts as ended.
constexpr int MaxDecodeErrors = 16;
constexpr int MaxPictureSide = 4096;
// The sounds a clip may carry; others are left out.
constexpr int MinSoundRate = 4000, MaxSoundRate = 192000, MaxSoundChannels = 8;
// How long a clip's sound may go on after its last picture: a fade-out,
// not a second film.
constexpr int64_t MaxSoundAfterPicturesMs = 5000;
constexpr int IoBufferBytes = 32 * 1024;

struct VideoEvent {
    int32_t code;
    intptr_t param1, param2;
};

struct Player {
    int file = FILE_ERROR; // the clip, opened as a game file
    AVIOContext* io = nullptr;
    AVFormatContext* format = nullptr;
    AVCodecContext* picture = nullptr;
    AVCodecContext* sound = nullptr;
    int pictureStream = -1, soundStream = -1;
    SwsContext* scaler = nullptr;
    SwrContext* resampler = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* next = nullptr;  // decoded, its time not yet come
    AVFrame* due = nullptr;   // the newest picture whose time has come
    AVFrame* heard = nullptr; // a decoded piece of sound
    std::deque<AVPacket*> held;
    bool haveNext = false;
    int64_t nextMs = 0;
    int64_t lastMs = -1;  // time of the last picture decoded
    int64_t endMs = 0;    // when the last picture decoded has had its time
    int64_t frameMs = 66; // one picture's time by the stream's rate
    int64_t startPts = 0; // the picture stream's first time stamp
    bool demuxEnded = false, pictureFlushed = false, pictureEnded = false;
    bool soundEnded = true; // until a sound stream is found
    int decodeErrors = 0;
    bool running = false, completed = false;
    uint32_t notify = 0;
    PlatformVideoRect rect;
    std::vector<uint8_t> pixels;
    // The clock.
    bool soundClock = false;
    uint32_t baseWall = 0;  // platform time at which clockBase held
    uint32_t clockBase = 0; // clip time then
    std::deque<VideoEvent> events;
    PlatformVideoCounters counters;
};

Player P;
bool Opened = false;

void FreePackets() {
    for (AVPacket* p : P.held)
        av_packet_free(&p);
    P.held.clear();
}

int64_t FrameTimeMs(const AVFrame* f) {
    int64_t ts = f->best_effort_timestamp;
    if (ts == AV_NOPTS_VALUE) return P.lastMs < 0 ? 0 : P.lastMs + P.frameMs;
    AVRational tb = P.format->streams[P.pictureStream]->time_base;
    return av_rescale_q(ts - P.startPts, tb, AVRational{1, 1000});
}

void QueueSound(const AVFrame* f) {
    if (!P.resampler) {
        AVChannelLayout in;
        if (f->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC || f->ch_layout.nb_channels <= 0)
            av_channel_layout_default(&in,
                                      f->ch_layout.nb_channels > 0 ? f->ch_layout.nb_channels : 1);
        else if (av_channel_layout_copy(&in, &f->ch_layout) < 0)
            return;
        AVChannelLayout out = AV_CHANNEL_LAYOUT_STEREO;
        int made =
            swr_alloc_set_opts2(&P.resampler, &out, AV_SAMPLE_FMT_S16, AUDIO_STREAM_RATE, &in,
                                static_cast<AVSampleFormat>(f->format), f->sample_rate, 0, nullptr);
        av_channel_layout_uninit(&in);
        if (made < 0 || swr_init(P.resampler) < 0) {
            swr_free(&P.resampler);
            P.soundEnded = true; // the sound cannot be converted: none
            return;
        }
    }
    int room = swr_get_out_samples(P.resampler, f->nb_samples);
    if (room <= 0) return;
    std::vector<int16_t> out(static_cast<size_t>(room) * 2);
    uint8_t* dst = reinterpret_cast<uint8_t*>(out.data());
    int n = swr_convert(P.resampler, &dst, room, const_cast<const uint8_t**>(f->extended_data),
                        f->nb_samples);
    if (n <= 0) return;
    PlatformQueueAudioStream(out.data(), static_cast<size_t>(n));
    P.counters.soundFrames += static_cast<uint64_t>(n);
}

// Sends a sound packet (null: the end) and queues what comes out.
void DecodeSound(const AVPacket* packet) {
    if (!P.sound || P.soundEnded) return;
    if (avcodec_send_packet(P.sound, packet) < 0 && packet) return; // a damaged piece is left out
    while (avcodec_receive_frame(P.sound, P.heard) == 0) {
        QueueSound(P.heard);
        av_frame_unref(P.heard);
    }
    if (!packet) P.soundEnded = true;
}

// Reads one packet and hands it on. False at the end of the file.
bool ReadPacket() {
    if (P.demuxEnded) return false;
    if (av_read_frame(P.format, P.packet) < 0) {
        P.demuxEnded = true;
        DecodeSound(nullptr);
        return false;
    }
    if (P.packet->stream_index == P.pictureStream) {
        AVPacket* keep = av_packet_alloc();
        if (keep) {
            av_packet_move_ref(keep, P.packet);
            P.held.push_back(keep);
        }
    } else if (P.packet->stream_index == P.soundStream) {
        DecodeSound(P.packet);
    }
    av_packet_unref(P.packet);
    return true;
}

// Decodes the next picture into out. False when there is none: the end of
// the file, or data that no longer decodes.
bool DecodePicture(AVFrame* out) {
    for (;;) {
        int r = avcodec_receive_frame(P.picture, out);
        if (r == 0) {
            if (out->width <= 0 || out->height <= 0 || out->width > MaxPictureSide ||
                out->height > MaxPictureSide) {
                av_frame_unref(out);
                return false;
            }
            P.decodeErrors = 0;
            ++P.counters.decoded;
            P.counters.width = out->width;
            P.counters.height = out->height;
            return true;
        }
        if (r != AVERROR(EAGAIN)) return false;
        if (P.held.empty() && !P.demuxEnded) {
            ReadPacket();
            continue;
        }
        if (P.held.empty()) {
            if (P.pictureFlushed) return false;
            P.pictureFlushed = true;
            avcodec_send_packet(P.picture, nullptr);
            continue;
        }
        AVPacket* p = P.held.front();
        P.held.pop_front();
        r = avcodec_send_packet(P.picture, p);
        av_packet_free(&p);
        if (r < 0 && r != AVERROR(EAGAIN) && ++P.decodeErrors >= MaxDecodeErrors) return false;
    }
}

// Takes the next picture as the one waiting for its time.
void FetchNext() {
    P.haveNext = !P.pictureEnded && DecodePicture(P.next);
    if (!P.haveNext) {
        P.pictureEnded = true;
        return;
    }
    P.nextMs = FrameTimeMs(P.next);
    if (P.nextMs < P.lastMs) P.nextMs = P.lastMs; // time stamps never run back
    P.lastMs = P.nextMs;
    int64_t end = P.nextMs + P.frameMs;
    if (end > P.endMs) P.endMs = end;
}

uint32_t SoundMs() {
    return static_cast<uint32_t>(PlatformAudioStreamPlayed() * 1000 / AUDIO_STREAM_RATE);
}

// The clip's time in milliseconds.
uint32_t ClockMs() {
    uint32_t wall = PlatformTimeMs();
    if (!P.soundClock) return P.clockBase + (wall - P.baseWall);
    uint32_t ms = SoundMs();
    if (PlatformAudioStreamQueued() > 0) return ms;
    // Nothing left to hear. At the end of the sound, or when the file gives
    // no more sound while pictures still come, the time runs on by the
    // clock from where the sound left it. Otherwise the queue ran dry while
    // the game stood still (a message box): the picture waits with the
    // sound until the next pump tops it up.
    if (P.soundEnded || P.held.size() >= MaxHeldPackets) {
        P.soundClock = false;
        P.clockBase = ms;
        P.baseWall = wall;
    }
    return ms;
}

void ReadSoundAhead(uint32_t clock) {
    while (!P.soundEnded && !P.demuxEnded && P.held.size() < MaxHeldPackets &&
           P.counters.soundFrames * 1000 / AUDIO_STREAM_RATE < clock + SoundAheadMs)
        ReadPacket();
}

// The part of the rect the picture fills, keeping its shape.
void FitPicture(const AVFrame* f, int* x, int* y, int* w, int* h) {
    int rw = P.rect.right - P.rect.left, rh = P.rect.bottom - P.rect.top;
    AVRational sar = f->sample_aspect_ratio;
    if (sar.num <= 0 || sar.den <= 0) sar = AVRational{1, 1};
    int64_t dw = static_cast<int64_t>(f->width) * sar.num,
            dh = static_cast<int64_t>(f->height) * sar.den;
    if (static_cast<int64_t>(rw) * dh >= static_cast<int64_t>(rh) * dw) {
        *h = rh;
        *w = static_cast<int>(rh * dw / dh);
    } else {
        *w = rw;
        *h = static_cast<int>(rw * dh / dw);
    }
    if (*w < 1) *w = 1;
    if (*h < 1) *h = 1;
    *x = P.rect.left + (rw - *w) / 2;
    *y = P.rect.top + (rh - *h) / 2;
}

void Show(const AVFrame* f) {
    int x, y, w, h;
    FitPicture(f, &x, &y, &w, &h);
    P.scaler =
        sws_getCachedContext(P.scaler, f->width, f->height, static_cast<AVPixelFormat>(f->format),
                             w, h, AV_PIX_FMT_BGR0, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!P.scaler) return;
    uint8_t* dst[4] = {P.pixels.data() + (static_cast<size_t>(y) * PictureWidth + x) * 4};
    int dstStride[4] = {PictureWidth * 4};
    sws_scale(P.scaler, f->data, f->linesize, 0, f->height, dst, dstStride);
    PictureView view;
    view.pixels = P.pixels.data();
    view.pitch = PictureWidth * 4;
    view.layout = PixelLayout::XRGB8888;
    PlatformPresent(view);
    ++P.counters.shown;
}

void Post() {
    if (P.notify) PlatformPostMessage(P.notify, 0, 0);
}

// The demuxer reads the clip through the game's own file handle: only a
// regular file inside the game folder is ever opened.
int ReadClip(void* opaque, uint8_t* buffer, int size) {
    long n = FileRead(*static_cast<int*>(opaque), buffer, size);
    if (n < 0) return AVERROR(EIO);
    return n == 0 ? AVERROR_EOF : static_cast<int>(n);
}

int64_t SeekClip(void* opaque, int64_t offset, int whence) {
    int file = *static_cast<int*>(opaque);
    whence &= ~AVSEEK_FORCE;
    if (whence == AVSEEK_SIZE) return FileSize(file);
    if (offset < LONG_MIN || offset > LONG_MAX) return AVERROR(EINVAL);
    FileOrigin origin = whence == SEEK_CUR   ? FILE_CURRENT
                        : whence == SEEK_END ? FILE_END
                                             : FILE_BEGIN;
    long at = FileSeek(file, static_cast<long>(offset), origin);
    return at < 0 ? AVERROR(EINVAL) : at;
}

// No demuxer opens a second file for a clip (a playlist's entries, an
// index beside it): a game's video is one AVI file.
int RefuseNestedOpen(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**) {
    return AVERROR(EPERM);
}

// A sound whose header claims a rate or a shape no clip has is left out:
// converted, a rate of one sample a second would last for hours.
bool SaneSound(const AVCodecParameters* par) {
    return par->sample_rate >= MinSoundRate && par->sample_rate <= MaxSoundRate &&
           par->ch_layout.nb_channels >= 1 && par->ch_layout.nb_channels <= MaxSoundChannels;
}

bool OpenDecoder(int stream, AVCodecContext** out) {
    const AVCodecParameters* par = P.format->streams[stream]->codecpar;
    const AVCodec* codec = avcodec_find_decoder(par->codec_id);
    if (!codec) return false;
    AVCodecContext* c = avcodec_alloc_context3(codec);
    if (!c) return false;
    c->thread_count = 1;
    if (avcodec_parameters_to_context(c, par) < 0 || avcodec_open2(c, codec, nullptr) < 0) {
        avcodec_free_context(&c);
        return false;
    }
    *out = c;
    return true;
}

} // namespace

bool PlatformOpenVideo(const char* gamePath) {
    PlatformCloseVideo();
    if (!gamePath) return false;
    av_log_set_level(AV_LOG_QUIET);
    Opened = true; // from here on PlatformCloseVideo frees what was made
    P.file = FileOpen(gamePath, FILE_READ);
    const AVInputFormat* avi = av_find_input_format("avi");
    uint8_t* buffer = static_cast<uint8_t*>(av_malloc(IoBufferBytes));
    if (P.file == FILE_ERROR || !avi || !buffer) {
        av_free(buffer);
        PlatformCloseVideo();
        return false;
    }
    P.io = avio_alloc_context(buffer, IoBufferBytes, 0, &P.file, ReadClip, nullptr, SeekClip);
    P.format = P.io ? avformat_alloc_context() : nullptr;
    if (!P.format) {
        if (!P.io) av_free(buffer);
        PlatformCloseVideo();
        return false;
    }
    P.format->pb = P.io;
    P.format->io_open = RefuseNestedOpen;
    // The format is AVI whatever the content looks like, so that a file
    // that is really a playlist or another container is not read as one.
    AVDictionary* options = nullptr;
    av_dict_set(&options, "format_whitelist", "avi", 0);
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    int r = avformat_open_input(&P.format, "", avi, &options);
    av_dict_free(&options);
    if (r < 0) {
        P.format = nullptr; // freed by the failed open
        PlatformCloseVideo();
        return false;
    }
    P.packet = av_packet_alloc();
    P.next = av_frame_alloc();
    P.due = av_frame_alloc();
    P.heard = av_frame_alloc();
    if (!P.packet || !P.next || !P.due || !P.heard ||
        avformat_find_stream_info(P.format, nullptr) < 0) {
        PlatformCloseVideo();
        return false;
    }
    P.pictureStream = av_find_best_stream(P.format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (P.pictureStream < 0 || !OpenDecoder(P.pictureStream, &P.picture)) {
        PlatformCloseVideo();
        return false;
    }
    AVStream* s = P.format->streams[P.pictureStream];
    AVRational rate = s->avg_frame_rate.num > 0 ? s->avg_frame_rate : s->r_frame_rate;
    if (rate.num > 0 && rate.den > 0) {
        int64_t ms = av_rescale(1000, rate.den, rate.num);
        if (ms >= 1 && ms <= 5000) P.frameMs = ms;
    }
    if (s->start_time != AV_NOPTS_VALUE) P.startPts = s->start_time;
    P.soundStream =
        av_find_best_stream(P.format, AVMEDIA_TYPE_AUDIO, -1, P.pictureStream, nullptr, 0);
    if (P.soundStream >= 0 && SaneSound(P.format->streams[P.soundStream]->codecpar) &&
        OpenDecoder(P.soundStream, &P.sound))
        P.soundEnded = false;
    else
        P.soundStream = -1; // played without its sound
    return true;
}

bool PlatformRunVideo(const PlatformVideoRect* rect, uint32_t notifyMessage) {
    if (!Opened || P.running) return false;
    P.rect = PlatformVideoRect{};
    if (rect) {
        PlatformVideoRect r = *rect;
        if (r.left < 0) r.left = 0;
        if (r.top < 0) r.top = 0;
        if (r.right > PictureWidth) r.right = PictureWidth;
        if (r.bottom > PictureHeight) r.bottom = PictureHeight;
        if (r.right > r.left && r.bottom > r.top) P.rect = r;
    }
    if (!P.soundEnded && !PlatformOpenAudioStream()) {
        // No sound device: the sound is not decoded, the clock keeps time.
        avcodec_free_context(&P.sound);
        P.soundStream = -1;
        P.soundEnded = true;
    }
    FetchNext();
    if (!P.haveNext) {
        PlatformCloseAudioStream();
        return false;
    }
    P.pixels.assign(static_cast<size_t>(PictureWidth) * PictureHeight * 4, 0);
    ReadSoundAhead(0);
    P.notify = notifyMessage;
    P.running = true;
    P.soundClock = !P.soundEnded || P.counters.soundFrames > 0;
    P.baseWall = PlatformTimeMs();
    P.clockBase = 0;
    PlatformPumpVideo(false);
    return true;
}

int PlatformPumpVideo(bool waiting) {
    if (!P.running) return -1;
    uint32_t clock = ClockMs();
    bool haveDue = false;
    while (P.haveNext && P.nextMs <= clock) {
        av_frame_unref(P.due);
        av_frame_move_ref(P.due, P.next);
        haveDue = true;
        FetchNext();
    }
    bool posted = false;
    if (haveDue) {
        Show(P.due);
        av_frame_unref(P.due);
        if (waiting) {
            Post();
            posted = true;
        }
    }
    ReadSoundAhead(clock);
    // The pictures decide the end: the sound may outlast them only a little.
    bool soundDone = !P.soundClock || clock >= P.endMs + MaxSoundAfterPicturesMs;
    if (!P.completed && !P.haveNext && clock >= P.endMs && soundDone) {
        P.completed = true;
        P.events.push_back({VIDEO_EVENT_COMPLETE, 0, 0});
        if (!posted) Post();
        return 0;
    }
    if (posted) return 0;
    if (!waiting) return 1;
    // Headless, the virtual clock only moves between frames: the waiting
    // screen gets its message at once and runs its frame.
    if (PlatformIsHeadless()) {
        Post();
        return 0;
    }
    int64_t until = (P.haveNext ? P.nextMs : P.endMs) - clock;
    if (P.completed) until = 100;
    if (until < 1) until = 1;
    if (until > 100) until = 100;
    return static_cast<int>(until);
}

bool PlatformRepaintVideo() {
    if (!P.running || P.pixels.empty()) return false;
    PictureView view;
    view.pixels = P.pixels.data();
    view.pitch = PictureWidth * 4;
    view.layout = PixelLayout::XRGB8888;
    PlatformPresent(view);
    return true;
}

bool PlatformGetVideoEvent(int32_t* code, intptr_t* param1, intptr_t* param2) {
    if (P.events.empty()) return false;
    VideoEvent e = P.events.front();
    P.events.pop_front();
    if (code) *code = e.code;
    if (param1) *param1 = e.param1;
    if (param2) *param2 = e.param2;
    return true;
}

void PlatformCloseVideo() {
    if (!Opened) return;
    if (P.running) PlatformCloseAudioStream();
    FreePackets();
    avcodec_free_context(&P.picture);
    avcodec_free_context(&P.sound);
    avformat_close_input(&P.format);
    if (P.io) av_freep(&P.io->buffer);
    avio_context_free(&P.io);
    FileClose(P.file);
    sws_freeContext(P.scaler);
    swr_free(&P.resampler);
    av_packet_free(&P.packet);
    av_frame_free(&P.next);
    av_frame_free(&P.due);
    av_frame_free(&P.heard);
    P = Player{};
    Opened = false;
}

bool PlatformVideoOpen() {
    return Opened;
}

PlatformVideoCounters PlatformVideoStats() {
    return P.counters;
}

bool PlatformHasVideoDecoder(const char* name) {
    return name && avcodec_find_decoder_by_name(name) != nullptr;
}
