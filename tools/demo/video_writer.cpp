// video_writer.cpp: AVI files from drawn pictures and samples, through
// libavformat and libavcodec. Each picture is converted from RGBA to the
// encoder's first pixel format; the sound is cut into the encoder's frames
// and interleaved with the pictures by the muxer.
#include "tools/demo/video_writer.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>

namespace {

// Turns pictures drawn by a callback and a block of 16-bit samples into one AVI file. WriteVideo
// opens the picture encoder and, when one is named, the sound encoder, and then writes the header,
// which is built from the streams' parameters. Each picture is followed by the sound that belongs
// before its end, so that neither stream runs far ahead of the other. Packets from both encoders
// leave through Encode. One Writer holds the FFmpeg objects along the way, and its destructor
// frees them on success and on early returns alike.
struct Writer {
    AVFormatContext* format = nullptr;
    AVCodecContext* picture = nullptr;
    AVCodecContext* sound = nullptr;
    AVStream* pictureStream = nullptr;
    AVStream* soundStream = nullptr;
    SwsContext* scaler = nullptr;
    SwrContext* resampler = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    ~Writer() {
        // These free functions accept null, so a Writer abandoned halfway through opening is torn
        // down by the same lines.
        avcodec_free_context(&picture);
        avcodec_free_context(&sound);
        // Freeing the format context does not close its file, so the file is closed first, while
        // pb can still be reached.
        if (format && !(format->oformat->flags & AVFMT_NOFILE) && format->pb)
            avio_closep(&format->pb);
        avformat_free_context(format);
        sws_freeContext(scaler);
        swr_free(&resampler);
        av_frame_free(&frame);
        av_packet_free(&packet);
    }
};

// Returns false so that a failing step can record its reason and leave in one statement; a null
// error drops the reason.
bool Fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

// Sends a frame (null: the end) and writes the packets that come out.
bool Encode(Writer& w, AVCodecContext* c, AVStream* s, AVFrame* f) {
    // An encoder may hold frames back, so one frame in can give no packet, one or several. The
    // loop takes out what is ready, or a later send would be turned away.
    if (avcodec_send_frame(c, f) < 0) return false;
    for (;;) {
        int r = avcodec_receive_packet(c, w.packet);
        // EAGAIN means the encoder wants another frame, EOF that it is drained after the null
        // frame; both are normal ends.
        if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
        if (r < 0) return false;
        // An encoder that primes its output (MP3) stamps its first packets
        // before 0; AVI has no such times, so the sound starts at 0 with its
        // priming, as the encoders of the time wrote it.
        if (c->initial_padding > 0) {
            // With 1105 samples of priming, a first pts of -1105 becomes 0. A packet without a
            // time is skipped, since adding to the marker would make a false time of it.
            if (w.packet->pts != AV_NOPTS_VALUE) w.packet->pts += c->initial_padding;
            if (w.packet->dts != AV_NOPTS_VALUE) w.packet->dts += c->initial_padding;
        }
        // The muxer may have replaced the stream's time base when it wrote the header, so times
        // are converted here. The shift above comes first because initial_padding is counted in
        // samples, the encoder's own ticks.
        av_packet_rescale_ts(w.packet, c->time_base, s->time_base);
        w.packet->stream_index = s->index;
        // The call takes over the packet's data and leaves the packet blank, so the next round can
        // reuse it without an unref.
        if (av_interleaved_write_frame(w.format, w.packet) < 0) return false;
    }
}

AVPixelFormat PictureFormat(const AVCodec* codec) {
    if (codec->id == AV_CODEC_ID_RAWVIDEO || !codec->pix_fmts) return AV_PIX_FMT_BGR24;
    return codec->pix_fmts[0];
}

AVSampleFormat SampleFormat(const AVCodec* codec) {
    return codec->sample_fmts ? codec->sample_fmts[0] : AV_SAMPLE_FMT_S16;
}

// Fields are set before avcodec_open2, which reads them, and the stream's parameters are copied
// after it, since opening can add header data to them.
bool OpenPicture(Writer& w, const VideoWriterOptions& o, std::string* error) {
    const AVCodec* codec = avcodec_find_encoder_by_name(o.videoCodec.c_str());
    if (!codec) return Fail(error, "no encoder " + o.videoCodec);
    w.pictureStream = avformat_new_stream(w.format, nullptr);
    w.picture = avcodec_alloc_context3(codec);
    if (!w.pictureStream || !w.picture) return Fail(error, "out of memory");
    AVCodecContext* c = w.picture;
    c->width = o.width;
    c->height = o.height;
    // One tick is one picture, so the pts is simply the picture's index: at 15 a second, picture
    // 30 stands at 2 s.
    c->time_base = AVRational{1, o.framesPerSecond};
    c->framerate = AVRational{o.framesPerSecond, 1};
    c->pix_fmt = PictureFormat(codec);
    // At most 12 pictures from one key frame to the next, 0.8 s at 15 a second, which bounds how
    // far back a seek has to start decoding.
    c->gop_size = 12;
    if (o.bitRate > 0) c->bit_rate = o.bitRate;
    if (codec->id == AV_CODEC_ID_MJPEG) c->color_range = AVCOL_RANGE_JPEG;
    if (w.format->oformat->flags & AVFMT_GLOBALHEADER) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(c, codec, nullptr) < 0) return Fail(error, "cannot open " + o.videoCodec);
    w.pictureStream->time_base = c->time_base;
    if (avcodec_parameters_from_context(w.pictureStream->codecpar, c) < 0)
        return Fail(error, "bad picture parameters");
    // Both sizes are equal, so this converts pixels without scaling them.
    w.scaler = sws_getContext(o.width, o.height, AV_PIX_FMT_RGBA, o.width, o.height, c->pix_fmt,
                              SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!w.scaler) return Fail(error, "no conversion to the encoder's pixels");
    return true;
}

bool OpenSound(Writer& w, const VideoWriterOptions& o, std::string* error) {
    const AVCodec* codec = avcodec_find_encoder_by_name(o.audioCodec.c_str());
    if (!codec) return Fail(error, "no encoder " + o.audioCodec);
    w.soundStream = avformat_new_stream(w.format, nullptr);
    w.sound = avcodec_alloc_context3(codec);
    if (!w.soundStream || !w.sound) return Fail(error, "out of memory");
    AVCodecContext* c = w.sound;
    c->sample_rate = o.audioRate;
    c->sample_fmt = SampleFormat(codec);
    av_channel_layout_default(&c->ch_layout, o.audioChannels);
    // One tick is one sample frame, which lets WriteSound use its running count as the pts.
    c->time_base = AVRational{1, o.audioRate};
    if (codec->id == AV_CODEC_ID_MP3) c->bit_rate = 64000;
    if (w.format->oformat->flags & AVFMT_GLOBALHEADER) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(c, codec, nullptr) < 0) return Fail(error, "cannot open " + o.audioCodec);
    w.soundStream->time_base = c->time_base;
    if (avcodec_parameters_from_context(w.soundStream->codecpar, c) < 0)
        return Fail(error, "bad sound parameters");
    AVChannelLayout in;
    av_channel_layout_default(&in, o.audioChannels);
    // The rate is the same on both sides: what changes is the sample format, for instance from
    // interleaved to planar. A chunk put in therefore comes out as a chunk of the same length.
    int made = swr_alloc_set_opts2(&w.resampler, &c->ch_layout, c->sample_fmt, o.audioRate, &in,
                                   AV_SAMPLE_FMT_S16, o.audioRate, 0, nullptr);
    av_channel_layout_uninit(&in);
    if (made < 0 || swr_init(w.resampler) < 0) return Fail(error, "no conversion of the sound");
    return true;
}

// Encodes the sound from sample frame *done up to end (padded with silence).
bool WriteSound(Writer& w, const VideoWriterOptions& o, const std::vector<int16_t>& samples,
                int64_t* done, int64_t end, bool last) {
    AVCodecContext* c = w.sound;
    bool variable = c->codec->capabilities & AV_CODEC_CAP_VARIABLE_FRAME_SIZE;
    // Encoders with a fixed frame size must get exactly that many samples; the others, such as
    // PCM, get pieces of 1024.
    int chunk = c->frame_size > 0 && !variable ? c->frame_size : 1024;
    std::vector<int16_t> piece(static_cast<size_t>(chunk) * o.audioChannels);
    // Until the last picture just whole chunks go out, and the remainder waits for the next call.
    // With 1024 a chunk and 1470 samples a picture, the first call stops at 1024 and the second,
    // up to 2940, at 2048. The last call also sends a partly filled chunk.
    while (*done < end && (last || *done + chunk <= end)) {
        std::fill(piece.begin(), piece.end(), 0);
        for (int i = 0; i < chunk; ++i)
            for (int ch = 0; ch < o.audioChannels; ++ch) {
                size_t at = static_cast<size_t>(*done + i) * o.audioChannels + ch;
                // The first test cuts sound that outlasts the clip, the second covers sound that
                // ends early; the skipped places keep the zeros filled in above.
                if (*done + i < end && at < samples.size())
                    piece[static_cast<size_t>(i) * o.audioChannels + ch] = samples[at];
            }
        // The frame is shared with the pictures, so its old fields are reset. It gets a new buffer
        // each time because the encoder may still hold a reference to the last one.
        av_frame_unref(w.frame);
        w.frame->format = c->sample_fmt;
        w.frame->nb_samples = chunk;
        w.frame->sample_rate = c->sample_rate;
        if (av_channel_layout_copy(&w.frame->ch_layout, &c->ch_layout) < 0 ||
            av_frame_get_buffer(w.frame, 0) < 0)
            return false;
        const uint8_t* in = reinterpret_cast<const uint8_t*>(piece.data());
        if (swr_convert(w.resampler, w.frame->data, chunk, &in, chunk) < 0) return false;
        w.frame->pts = *done;
        if (!Encode(w, c, w.soundStream, w.frame)) return false;
        *done += chunk;
    }
    return true;
}

} // namespace

bool HasVideoEncoder(const char* name) {
    return name && avcodec_find_encoder_by_name(name) != nullptr;
}

bool WriteVideo(const std::string& hostPath, const VideoWriterOptions& o,
                const VideoFrameProc& drawFrame, const std::vector<int16_t>& samples,
                std::string* error) {
    // Refused before anything is allocated. The limit of 4096 keeps one RGBA picture within 64
    // MiB, and the rate is a divisor further down.
    if (o.width <= 0 || o.height <= 0 || o.width > 4096 || o.height > 4096 ||
        o.framesPerSecond <= 0 || o.frameCount <= 0 || o.audioChannels < 1 || o.audioChannels > 2 ||
        o.audioRate <= 0)
        return Fail(error, "bad clip size or rate");
    av_log_set_level(AV_LOG_ERROR);
    Writer w;
    if (avformat_alloc_output_context2(&w.format, nullptr, "avi", hostPath.c_str()) < 0 ||
        !w.format)
        return Fail(error, "no AVI muxer");
    w.frame = av_frame_alloc();
    w.packet = av_packet_alloc();
    if (!w.frame || !w.packet) return Fail(error, "out of memory");
    if (!OpenPicture(w, o, error)) return false;
    if (!o.audioCodec.empty() && !OpenSound(w, o, error)) return false;
    // Opened after both encoders, so that a missing encoder does not empty a file already at
    // hostPath.
    if (avio_open(&w.format->pb, hostPath.c_str(), AVIO_FLAG_WRITE) < 0)
        return Fail(error, "cannot write " + hostPath);
    if (avformat_write_header(w.format, nullptr) < 0) return Fail(error, "cannot write the header");

    std::vector<uint8_t> rgba(static_cast<size_t>(o.width) * o.height * 4);
    int64_t soundDone = 0;
    for (int i = 0; i < o.frameCount; ++i) {
        std::fill(rgba.begin(), rgba.end(), 0);
        drawFrame(i, rgba.data());
        av_frame_unref(w.frame);
        w.frame->format = w.picture->pix_fmt;
        w.frame->width = o.width;
        w.frame->height = o.height;
        if (av_frame_get_buffer(w.frame, 0) < 0) return Fail(error, "out of memory");
        const uint8_t* src[4] = {rgba.data()};
        int srcStride[4] = {o.width * 4};
        sws_scale(w.scaler, src, srcStride, 0, o.height, w.frame->data, w.frame->linesize);
        w.frame->pts = i;
        if (!Encode(w, w.picture, w.pictureStream, w.frame))
            return Fail(error, "cannot encode picture " + std::to_string(i));
        if (w.sound) {
            // Counted from the clip's start, so rounding does not add up: 22050 Hz at 24 pictures
            // a second gives 918, 1837, and exactly 3675 after the fourth.
            int64_t until = static_cast<int64_t>(i + 1) * o.audioRate / o.framesPerSecond;
            if (!WriteSound(w, o, samples, &soundDone, until, i + 1 == o.frameCount))
                return Fail(error, "cannot encode the sound");
        }
    }
    // The null frames drain what the encoders still hold. This has to come before the trailer,
    // which ends the file.
    if (!Encode(w, w.picture, w.pictureStream, nullptr))
        return Fail(error, "cannot end the pictures");
    if (w.sound && !Encode(w, w.sound, w.soundStream, nullptr))
        return Fail(error, "cannot end the sound");
    if (av_write_trailer(w.format) < 0) return Fail(error, "cannot write the index");
    return true;
}
