#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

// Writes stereo float frames at the engine rate to a 16-bit WAV or FLAC file through FFmpeg's
// muxers and encoders. The file is written beside the target and takes its name only when
// Finish succeeds, so a failed or cancelled run leaves an existing file as it was.
class AudioFileWriter {
public:
    enum class Format { Wav, Flac };

    AudioFileWriter();
    ~AudioFileWriter();
    AudioFileWriter(const AudioFileWriter&) = delete;
    AudioFileWriter& operator=(const AudioFileWriter&) = delete;

    // The format a file name asks for (".wav" or ".flac", letter case ignored); none otherwise.
    static std::optional<Format> FormatOf(const QString& path);

    // False with Error() set when the file cannot be created.
    bool Open(const QString& path, Format format);
    // Interleaved stereo; false with Error() set when writing failed.
    bool Write(const float* frames, int count);
    // Writes what is buffered, closes the file and gives it its name.
    bool Finish();
    // Drops the unfinished file.
    void Discard();

    int64_t FramesWritten() const { return written_; }
    const QString& Error() const { return error_; }

private:
    struct Impl;
    bool Encode(bool flush);
    bool Fail(const QString& what, int code);

    std::unique_ptr<Impl> d_;
    QString path_;
    QString partPath_;
    QString error_;
    int64_t written_ = 0;
};
