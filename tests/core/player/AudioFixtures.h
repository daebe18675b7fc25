#pragma once

#include <QString>

// Audio files made at test time with ffmpeg (once per build folder, shared by every test process).
namespace AudioFixtures {

// The folder holding the fixtures; generated on first use.
QString Dir();
QString Path(const QString& name);

// tone.<ext>: 3 s of 1 kHz at half scale, stereo 44100 Hz, for mp2 mp3 wav ogg aif wma m4a;
// tone.mp1: 3 s of MPEG-1 Layer I silence (no encoder for that layer exists).
// full.wav: 1 s of 1 kHz at full scale. long200.wav: 200 s. short1.wav: 1 s. five.wav: 5 s.
// logo.mp3: tagged with a band logo only. frontback.mp3: back cover and front cover.
// Bad inputs: empty.mp3 (0 bytes), text.mp3, truncated.mp3, video.mp3 (no audio stream).

}  // namespace AudioFixtures
