/*
 * Encodes interleaved stereo float frames as 16-bit samples into a WAV or FLAC file through
 * FFmpeg, writing to a ".part" file that Finish renames over the target. Open builds the muxer,
 * encoder, frame and packet in Impl and writes the header. Write converts and buffers samples and
 * hands each full frame to Encode. Finish flushes the encoder, writes the trailer and renames.
 * Discard or the destructor drops Impl and removes the part file, and each failure leaves a
 * message in error_ through Fail and answers false.
 */
#include "AudioFileWriter.h"

#include "AudioDecoder.h"

#include <QFile>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
}

#include <cstdio>
#include <vector>

// Owns the FFmpeg objects of one open file, so resetting d_ frees them all, even after an Open
// that failed halfway.
struct AudioFileWriter::Impl {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVStream* stream = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    bool headerWritten = false;
    // Samples per channel in each frame sent to the encoder; 4096 stays unless the opened encoder
    // reports its own frame size.
    int frameSize = 4096;
    std::vector<int16_t> pending;  // interleaved samples not yet sent to the encoder
    // Timestamp of the next frame in samples at the engine rate, advanced by each frame's sample
    // count.
    int64_t pts = 0;

    ~Impl()
    {
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&codec);
        if (format) {
            // pb is set only once avio_open succeeded; closing it also flushes the part file.
            if (format->pb) avio_closep(&format->pb);
            avformat_free_context(format);
        }
    }
};

AudioFileWriter::AudioFileWriter() = default;

AudioFileWriter::~AudioFileWriter()
{
    Discard();
}

std::optional<AudioFileWriter::Format> AudioFileWriter::FormatOf(const QString& path)
{
    if (path.endsWith(QLatin1String(".wav"), Qt::CaseInsensitive)) return Format::Wav;
    if (path.endsWith(QLatin1String(".flac"), Qt::CaseInsensitive)) return Format::Flac;
    return std::nullopt;
}

bool AudioFileWriter::Fail(const QString& what, int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    error_ = what + QStringLiteral(": ") + QString::fromLocal8Bit(text);
    return false;
}

bool AudioFileWriter::Open(const QString& path, Format format)
{
    // Opening again drops any earlier unfinished file and its part file.
    Discard();
    path_ = path;
    partPath_ = path + QStringLiteral(".part");
    d_ = std::make_unique<Impl>();
    const bool flac = format == Format::Flac;
    const QByteArray part = QFile::encodeName(partPath_);
    int rc = avformat_alloc_output_context2(&d_->format, nullptr, flac ? "flac" : "wav",
                                            part.constData());
    if (rc < 0 || !d_->format) return Fail(QStringLiteral("Ausgabeformat"), rc);
    const AVCodec* encoder = avcodec_find_encoder(flac ? AV_CODEC_ID_FLAC : AV_CODEC_ID_PCM_S16LE);
    if (!encoder) return Fail(QStringLiteral("Kein Encoder"), AVERROR_ENCODER_NOT_FOUND);
    d_->codec = avcodec_alloc_context3(encoder);
    d_->stream = avformat_new_stream(d_->format, nullptr);
    d_->frame = av_frame_alloc();
    d_->packet = av_packet_alloc();
    if (!d_->codec || !d_->stream || !d_->frame || !d_->packet)
        return Fail(QStringLiteral("Speicher"), AVERROR(ENOMEM));
    d_->codec->sample_fmt = AV_SAMPLE_FMT_S16;
    d_->codec->sample_rate = AudioDecoder::kEngineRate;
    d_->codec->time_base = {1, AudioDecoder::kEngineRate};
    const AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    av_channel_layout_copy(&d_->codec->ch_layout, &stereo);
    if (d_->format->oformat->flags & AVFMT_GLOBALHEADER)
        d_->codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    rc = avcodec_open2(d_->codec, encoder, nullptr);
    if (rc < 0) return Fail(QStringLiteral("Encoder"), rc);
    // An encoder without a fixed frame size reports 0 and keeps 4096.
    if (d_->codec->frame_size > 0) d_->frameSize = d_->codec->frame_size;
    rc = avcodec_parameters_from_context(d_->stream->codecpar, d_->codec);
    if (rc < 0) return Fail(QStringLiteral("Encoder"), rc);
    d_->stream->time_base = d_->codec->time_base;
    rc = avio_open(&d_->format->pb, part.constData(), AVIO_FLAG_WRITE);
    if (rc < 0) return Fail(QStringLiteral("Datei nicht schreibbar"), rc);
    rc = avformat_write_header(d_->format, nullptr);
    if (rc < 0) return Fail(QStringLiteral("Datei nicht schreibbar"), rc);
    d_->headerWritten = true;
    d_->frame->format = AV_SAMPLE_FMT_S16;
    d_->frame->sample_rate = AudioDecoder::kEngineRate;
    av_channel_layout_copy(&d_->frame->ch_layout, &stereo);
    // The buffer is allocated once for a full frame; Encode lowers nb_samples only for a shorter
    // last frame.
    d_->frame->nb_samples = d_->frameSize;
    rc = av_frame_get_buffer(d_->frame, 0);
    if (rc < 0) return Fail(QStringLiteral("Speicher"), rc);
    d_->pending.reserve(size_t(d_->frameSize) * 2);
    written_ = 0;
    error_.clear();
    return true;
}

bool AudioFileWriter::Write(const float* frames, int count)
{
    if (!d_ || !d_->headerWritten) return false;
    // count is in stereo frames, so count * 2 values are read. A sample of 1.5 scales to 49150.5
    // and clamps to 32767; values in range are truncated toward zero.
    for (int i = 0; i < count * 2; ++i) {
        const float s = frames[i] * 32767.0f;
        d_->pending.push_back(int16_t(s > 32767.0f ? 32767 : s < -32768.0f ? -32768 : s));
        // Exactly one full frame is pending, so it goes to the encoder; on failure written_ is not
        // advanced for this call.
        if (d_->pending.size() == size_t(d_->frameSize) * 2 && !Encode(false)) return false;
    }
    written_ += count;
    return true;
}

// Sends the pending samples as one frame (at the end, a shorter one) and writes what comes out;
// with flush, the encoder's remainder too.
bool AudioFileWriter::Encode(bool flush)
{
    int rc = 0;
    if (!d_->pending.empty()) {
        // The encoder may still hold a reference to the last frame's buffer, so it is made
        // writable before it is filled again.
        rc = av_frame_make_writable(d_->frame);
        if (rc < 0) return Fail(QStringLiteral("Encoder"), rc);
        // Two values per frame: 8192 pending values are 4096 samples, and pts advances by 4096.
        const auto samples = int(d_->pending.size() / 2);
        d_->frame->nb_samples = samples;
        std::copy(d_->pending.begin(), d_->pending.end(),
                  reinterpret_cast<int16_t*>(d_->frame->data[0]));
        d_->frame->pts = d_->pts;
        d_->pts += samples;
        d_->pending.clear();
        rc = avcodec_send_frame(d_->codec, d_->frame);
        if (rc < 0) return Fail(QStringLiteral("Encoder"), rc);
    }
    if (flush) {
        rc = avcodec_send_frame(d_->codec, nullptr);
        if (rc < 0) return Fail(QStringLiteral("Encoder"), rc);
    }
    // Drains the packets ready now; EAGAIN (more input needed) and EOF (after a flush) end the
    // loop normally.
    while ((rc = avcodec_receive_packet(d_->codec, d_->packet)) >= 0) {
        av_packet_rescale_ts(d_->packet, d_->codec->time_base, d_->stream->time_base);
        d_->packet->stream_index = d_->stream->index;
        rc = av_interleaved_write_frame(d_->format, d_->packet);
        if (rc < 0) return Fail(QStringLiteral("Schreiben fehlgeschlagen"), rc);
    }
    if (rc != AVERROR(EAGAIN) && rc != AVERROR_EOF) return Fail(QStringLiteral("Encoder"), rc);
    return true;
}

bool AudioFileWriter::Finish()
{
    if (!d_ || !d_->headerWritten) return false;
    // The flush sends the shorter last frame with whatever is pending, then empties the encoder.
    if (!Encode(true)) return false;
    const int rc = av_write_trailer(d_->format);
    if (rc < 0) return Fail(QStringLiteral("Schreiben fehlgeschlagen"), rc);
    // The part file is closed before the rename; resetting d_ then frees the rest with pb already
    // null.
    avio_closep(&d_->format->pb);
    d_.reset();
    // rename() replaces an existing file in one step.
    if (std::rename(QFile::encodeName(partPath_).constData(),
                    QFile::encodeName(path_).constData()) != 0) {
        error_ = QStringLiteral("Umbenennen fehlgeschlagen: ") + path_;
        QFile::remove(partPath_);
        return false;
    }
    // Cleared so a later Discard does not remove a file under the part name.
    partPath_.clear();
    return true;
}

void AudioFileWriter::Discard()
{
    d_.reset();
    // Removes the part file only when Open named one and Finish has not renamed it.
    if (!partPath_.isEmpty()) QFile::remove(partPath_);
    partPath_.clear();
}
