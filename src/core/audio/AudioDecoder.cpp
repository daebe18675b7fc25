/*
 * Decodes one audio input with FFmpeg, from a file path or from a caller-owned memory image read
 * through custom I/O callbacks. Open picks the best audio stream, opens its decoder and builds a
 * resampler to interleaved stereo float at kEngineRate. DecodeMore drives the
 * packet→frame→resampler pipeline and fills a pending buffer. Read hands frames out of that buffer
 * and refills it on demand. Seek repositions the container, resets the decoder and resampler, and
 * decodes forward to the exact sample. OpenFile or OpenMemory must succeed before Read or Seek
 * return anything.
 */
#include "AudioDecoder.h"

#include "LibraryChatter.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <cstring>
#include <vector>

struct AudioDecoder::Impl {
    AVFormatContext* format = nullptr;
    AVIOContext* io = nullptr;
    AVCodecContext* codec = nullptr;
    SwrContext* resampler = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    // The index of the chosen audio stream; -1 until Open finds one.
    int stream = -1;
    // Set once nothing more can come out, whether at the end or after an error. Only Seek clears
    // it.
    bool finished = false;
    // Set after a null packet was sent to drain the decoder. A later EAGAIN then means the stream
    // is exhausted.
    bool flushed = false;
    // Memory input.
    const QByteArray* image = nullptr;
    int64_t imagePos = 0;
    // Decoded frames not yet handed out.
    std::vector<float> pending;
    // Index into `pending` in floats, not frames; two floats per stereo frame.
    size_t pendingAt = 0;
    double pendingStart = -1;  // seconds of the title where `pending` begins; -1 = unknown

    // Frees everything in reverse order of use. The format context is closed before the I/O
    // context it points to. The I/O buffer is freed through io->buffer because FFmpeg may have
    // replaced the one that was handed in.
    ~Impl()
    {
        av_frame_free(&frame);
        av_packet_free(&packet);
        swr_free(&resampler);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
        if (io) {
            av_freep(&io->buffer);
            avio_context_free(&io);
        }
    }

    // Copies at most `size` bytes from the current position. For example, a 100-byte image at
    // position 90 yields 10 bytes, and the next call yields AVERROR_EOF.
    static int ReadImage(void* opaque, uint8_t* buffer, int size)
    {
        auto* self = static_cast<Impl*>(opaque);
        const int64_t left = self->image->size() - self->imagePos;
        if (left <= 0) return AVERROR_EOF;
        const int n = int(std::min<int64_t>(left, size));
        std::memcpy(buffer, self->image->constData() + self->imagePos, size_t(n));
        self->imagePos += n;
        return n;
    }
    static int64_t SeekImage(void* opaque, int64_t offset, int whence)
    {
        auto* self = static_cast<Impl*>(opaque);
        const int64_t size = self->image->size();
        // AVSEEK_SIZE asks only for the total length; the position stays where it is.
        if (whence & AVSEEK_SIZE) return size;
        int64_t to = offset;
        switch (whence & ~AVSEEK_FORCE) {
            case SEEK_CUR:
                to = self->imagePos + offset;
                break;
            case SEEK_END:
                to = size + offset;
                break;
            default:
                break;
        }
        // A target outside 0..size is refused and leaves the position unchanged.
        if (to < 0 || to > size) return -1;
        self->imagePos = to;
        return to;
    }
};

AudioDecoder::AudioDecoder() : d_(std::make_unique<Impl>())
{
    // FFmpeg's notes about damaged input go to the log, not to the terminal.
    LibraryChatter::Route();
}
AudioDecoder::~AudioDecoder() = default;

bool AudioDecoder::OpenFile(const QString& path)
{
    // A fresh Impl drops any previous input before the new one opens. The path goes to FFmpeg as
    // UTF-8.
    d_ = std::make_unique<Impl>();
    const QByteArray local = path.toUtf8();
    if (avformat_open_input(&d_->format, local.constData(), nullptr, nullptr) < 0) return false;
    return Open();
}

bool AudioDecoder::OpenMemory(const QByteArray* image)
{
    d_ = std::make_unique<Impl>();
    if (!image || image->isEmpty()) return false;
    d_->image = image;
    // A read-only 32 KiB I/O buffer, with the Impl as the opaque pointer for both callbacks.
    constexpr int kBuffer = 32768;
    auto* buffer = static_cast<uint8_t*>(av_malloc(kBuffer));
    d_->io = avio_alloc_context(buffer, kBuffer, 0, d_.get(), &Impl::ReadImage, nullptr,
                                &Impl::SeekImage);
    if (!d_->io) {
        av_free(buffer);
        return false;
    }
    d_->format = avformat_alloc_context();
    // The custom I/O context must be set before avformat_open_input. On failure that call frees
    // the format context, while the Impl destructor still frees `io`.
    d_->format->pb = d_->io;
    if (avformat_open_input(&d_->format, nullptr, nullptr, nullptr) < 0)
        return false;  // frees format
    return Open();
}

bool AudioDecoder::Open()
{
    Impl& d = *d_;
    if (avformat_find_stream_info(d.format, nullptr) < 0) return false;
    const AVCodec* decoder = nullptr;
    d.stream = av_find_best_stream(d.format, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
    if (d.stream < 0 || !decoder) return false;
    AVStream* stream = d.format->streams[d.stream];
    d.codec = avcodec_alloc_context3(decoder);
    // Any failure leaves partially built state in Impl; its destructor frees it.
    if (!d.codec || avcodec_parameters_to_context(d.codec, stream->codecpar) < 0) return false;
    if (avcodec_open2(d.codec, decoder, nullptr) < 0) return false;
    if (d.codec->sample_rate <= 0 || d.codec->ch_layout.nb_channels <= 0) return false;
    sourceRate_ = d.codec->sample_rate;

    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    // The target is stereo float at kEngineRate, whatever the source's rate, layout and sample
    // format.
    if (swr_alloc_set_opts2(&d.resampler, &stereo, AV_SAMPLE_FMT_FLT, kEngineRate,
                            &d.codec->ch_layout, d.codec->sample_fmt, d.codec->sample_rate, 0,
                            nullptr) < 0 ||
        av_opt_set_double(d.resampler, "center_mix_level", 1.0, 0) < 0)
        return false;
    // Mono plays at full level on both sides; swresample's own upmix lowers it by 3 dB.
    const double monoToStereo[2] = {1.0, 1.0};
    if (d.codec->ch_layout.nb_channels == 1 && swr_set_matrix(d.resampler, monoToStereo, 1) < 0)
        return false;
    if (swr_init(d.resampler) < 0) return false;
    d.packet = av_packet_alloc();
    d.frame = av_frame_alloc();

    // Prefers the stream's duration in its time base; for example, 441000 at 1/44100 gives 10 s.
    // Otherwise it falls back to the container duration in AV_TIME_BASE units, and otherwise keeps
    // the current value.
    if (stream->duration > 0 && stream->time_base.den > 0)
        length_ = double(stream->duration) * av_q2d(stream->time_base);
    else if (d.format->duration > 0)
        length_ = double(d.format->duration) / AV_TIME_BASE;
    return true;
}

// Fills `pending` with the next block of converted frames and answers true when there is at least
// one. It receives frames until one converts to a non-empty block. On EAGAIN it feeds packets, and
// once packets run out it flushes the decoder and then the resampler.
bool AudioDecoder::DecodeMore()
{
    Impl& d = *d_;
    if (d.finished) return false;
    for (;;) {
        const int got = avcodec_receive_frame(d.codec, d.frame);
        if (got == 0) {
            const AVStream* stream = d.format->streams[d.stream];
            const int64_t start = stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time;
            const int64_t pts = d.frame->best_effort_timestamp;
            // The block's start in seconds relative to the stream's start time. For example, pts
            // 90000 with start 0 and time base 1/90000 gives 1.0 s; a missing timestamp gives -1.
            d.pendingStart =
                pts == AV_NOPTS_VALUE ? -1 : double(pts - start) * av_q2d(stream->time_base);
            const int capacity = swr_get_out_samples(d.resampler, d.frame->nb_samples);
            d.pending.resize(size_t(std::max(capacity, 0)) * 2);
            auto* out = reinterpret_cast<uint8_t*>(d.pending.data());
            const int n = swr_convert(d.resampler, &out, capacity,
                                      const_cast<const uint8_t**>(d.frame->extended_data),
                                      d.frame->nb_samples);
            av_frame_unref(d.frame);
            // A frame that fails to convert is dropped. A result of 0 means the resampler kept the
            // samples, so decoding goes on.
            if (n < 0) continue;
            d.pending.resize(size_t(n) * 2);
            d.pendingAt = 0;
            if (n > 0) return true;
            continue;
        }
        if (got == AVERROR_EOF) {
            // What the resampler still holds ends the title.
            const int capacity = swr_get_out_samples(d.resampler, 0);
            d.finished = true;
            if (capacity <= 0) return false;
            d.pending.resize(size_t(capacity) * 2);
            auto* out = reinterpret_cast<uint8_t*>(d.pending.data());
            const int n = swr_convert(d.resampler, &out, capacity, nullptr, 0);
            d.pending.resize(size_t(std::max(n, 0)) * 2);
            d.pendingAt = 0;
            return n > 0;
        }
        if (got != AVERROR(EAGAIN)) {
            d.finished = true;
            return false;
        }
        if (d.flushed) {
            d.finished = true;
            return false;
        }
        // A failed read, at the end or on error, sends a null packet, which puts the decoder into
        // draining mode.
        const int read = av_read_frame(d.format, d.packet);
        if (read < 0) {
            avcodec_send_packet(d.codec, nullptr);
            d.flushed = true;
            continue;
        }
        // Packets of other streams are dropped unread.
        if (d.packet->stream_index == d.stream) {
            // A damaged packet is skipped; the decoder goes on with the next one.
            avcodec_send_packet(d.codec, d.packet);
        }
        av_packet_unref(d.packet);
    }
}

// `out` must hold frames*2 floats. The call answers fewer frames than asked only when DecodeMore
// has nothing more to give.
int AudioDecoder::Read(float* out, int frames)
{
    if (!d_->codec) return 0;
    int done = 0;
    while (done < frames) {
        Impl& d = *d_;
        const size_t available = (d.pending.size() - d.pendingAt) / 2;
        if (available == 0) {
            if (!DecodeMore()) break;
            continue;
        }
        const size_t n = std::min<size_t>(available, size_t(frames - done));
        std::memcpy(out + size_t(done) * 2, d.pending.data() + d.pendingAt, n * 2 * sizeof(float));
        d.pendingAt += n * 2;
        done += int(n);
    }
    return done;
}

bool AudioDecoder::Seek(double seconds)
{
    Impl& d = *d_;
    if (!d.codec) return false;
    AVStream* stream = d.format->streams[d.stream];
    // Negative times clamp to 0. For example, 2.5 s at time base 1/44100 gives 110250, plus the
    // stream's start time.
    const int64_t target = int64_t(std::max(0.0, seconds) / av_q2d(stream->time_base));
    const int64_t start = stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time;
    if (av_seek_frame(d.format, d.stream, start + target, AVSEEK_FLAG_BACKWARD) < 0) {
        // Inputs without an index seek from the beginning by decoding.
        if (av_seek_frame(d.format, d.stream, start, AVSEEK_FLAG_BACKWARD | AVSEEK_FLAG_ANY) < 0)
            return false;
    }
    // Clearing the decoder, the resampler's buffered samples and `pending` keeps audio from before
    // the seek from leaking out.
    avcodec_flush_buffers(d.codec);
    swr_init(d.resampler);
    d.pending.clear();
    d.pendingAt = 0;
    d.finished = false;
    d.flushed = false;
    // Decode forward to the exact frame, so positions are sample-accurate.
    while (DecodeMore()) {
        // Without a timestamp the exact spot is unknown, so playback starts at the block's
        // beginning.
        if (d.pendingStart < 0) return true;
        const double frames = double(d.pending.size() / 2);
        const double end = d.pendingStart + frames / kEngineRate;
        if (end <= seconds) continue;
        // Skips the frames between the block's start and the target. For example, a block starting
        // at 2.4 s with a target of 2.5 s skips 4410 frames, which sets pendingAt to 8820.
        const auto skip = size_t(std::max(0.0, (seconds - d.pendingStart) * kEngineRate));
        d.pendingAt = std::min(skip * 2, d.pending.size());
        return true;
    }
    // Reaching the end while decoding forward still counts as a successful seek; Read then answers
    // 0.
    return true;
}
