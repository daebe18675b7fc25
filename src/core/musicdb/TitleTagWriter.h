#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class TPlayerTitle;

// Writes a record's tags into its audio file through TagLib, for every format it writes here:
//   MP1/MP2/MP3: the ID3v2 tag as version 2.3 when the file has one or starts with an ID3v2
//     header, and the ID3v1 tag always;
//   FLAC and Ogg Vorbis: the Vorbis comments (the rating as RATING 1..5);
//   M4A: the MP4 items (no rating: see UnsupportedTagFields in AudioPayload.h);
//   WAV and AIFF: an ID3v2.3 tag as for MP3 (WAV also its RIFF INFO texts, so both agree).
// A missing file, and a file of a format not written here (WMA), is not written: false, so the
// edit stays pending and no refresh of the tags takes it back.
//
// The file is never damaged: the tags go into a copy beside it, and only a copy that keeps the
// audio exactly (see AudioPayload.h), still decodes and reads back the written tags replaces the
// file. Otherwise the file keeps its bytes and the failure is logged (and given in `failure`). A
// read-only file is not written.
bool WriteFileTags(const TPlayerTitle& title, QString* failure = nullptr);

// Changes an MP3 file's tags the same safe way: `edit` gets the copy's local file name and
// whether the file starts with an ID3v2 header, changes and saves the copy, and answers what went
// wrong (empty when nothing). The copy must then keep the audio bytes, decode, and pass `check`
// (when set; it answers a fault the same way). False, with the file unchanged, otherwise.
// failure, when given, gets the German reason of a refusal.
using TMp3Edit = std::function<QString(const QByteArray& localName, bool startsWithId3v2)>;
using TMp3Check = std::function<QString(const QString& copy)>;
bool EditMp3Safely(const QString& path, const TMp3Edit& edit, const TMp3Check& check = {},
                   QString* failure = nullptr);
// The same for a file of any format AudioPayload knows (the format from the file's extension).
bool EditFileSafely(const QString& path, const TMp3Edit& edit, const TMp3Check& check = {},
                    QString* failure = nullptr);
