#pragma once
// Threads: opened on the UI thread, then read and sought by the stream's decode thread alone.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>

// FFmpeg decoding of one audio file or memory image into interleaved stereo float frames at the
// engine rate.
class AudioDecoder {
public:
    static constexpr int kEngineRate = 44100;

    AudioDecoder();
    ~AudioDecoder();
    AudioDecoder(const AudioDecoder&) = delete;
    AudioDecoder& operator=(const AudioDecoder&) = delete;

    // False when the input is no readable audio.
    bool OpenFile(const QString& path);
    // The image must outlive the decoder.
    bool OpenMemory(const QByteArray* image);

    double LengthSeconds() const { return length_; }
    int SourceRate() const { return sourceRate_; }

    // Up to `frames` frames; 0 at the end or after an error.
    int Read(float* out, int frames);
    bool Seek(double seconds);

private:
    struct Impl;
    bool Open();
    bool DecodeMore();

    std::unique_ptr<Impl> d_;
    double length_ = 0;
    int sourceRate_ = kEngineRate;
};
