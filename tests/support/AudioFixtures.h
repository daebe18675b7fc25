#pragma once

#include <QMap>
#include <QString>

// The one generator of audio for tests and benchmarks: files made with ffmpeg at test time, never
// kept in git. The shared set lives in the build folder (DUOMIX_FIXTURE_DIR overrides it) and is
// made once per build folder, under a lock, for every test process; a set of an older version
// (named by its completion mark) is made anew.
namespace AudioFixtures {

// The folder holding the shared set; generated on first use.
QString Dir();
QString Path(const QString& name);

// tone.<ext>: 3 s of 1 kHz at half scale, stereo 44100 Hz, for mp2 mp3 wav ogg aif wma m4a flac;
// tone.mp1: 3 s of MPEG-1 Layer I silence (no encoder for that layer exists).
// full.wav: 1 s of 1 kHz at full scale. long200.wav: 200 s. short1.wav: 1 s. five.wav: 5 s.
// logo.mp3: tagged with a band logo only. frontback.mp3: back cover and front cover.
// Bad inputs: empty.mp3 (0 bytes), text.mp3, truncated.mp3, video.mp3 (no audio stream).

}  // namespace AudioFixtures

// A sine tone with the given tags in the folder, in the format the file name's extension asks
// for, at the given sample rate. Answers the path, or an empty text when ffmpeg failed.
QString MakeToneFile(const QString& folder, const QString& fileName, double seconds,
                     const QMap<QString, QString>& tags = {}, int frequency = 1000,
                     int sampleRate = 44100);

// Any ffmpeg source filter graph (e.g. "aevalsrc=...:d=5") as a 16-bit stereo WAV at 44100 Hz.
// Answers the path, or an empty text when ffmpeg failed.
QString MakeSourceFile(const QString& folder, const QString& fileName, const QString& source);

// A collection of `count` small tagged files in mixed formats (mp3, ogg, m4a, flac, wav in turn),
// in artist and album folders below `folder`: one file per format is made with ffmpeg and copied.
// Answers the paths in the order made; empty when ffmpeg failed.
QStringList MakeTaggedLibrary(const QString& folder, int count);

// Music-like sound (three tones and noise) as a 192 kbit/s MP3, made once per folder.
QString MakeMusicFile(const QString& folder, const QString& fileName, double seconds);
