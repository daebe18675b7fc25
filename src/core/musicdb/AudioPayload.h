#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// The audio of a file, apart from its tags: what a tag write must leave exactly as it was. Each
// format keeps its audio elsewhere:
//   MPEG: the bytes between a leading ID3v2 tag and a closing ID3v1 tag;
//   FLAC: the bytes after the last metadata block;
//   WAV: the "data" chunk; AIFF: the "SSND" chunk;
//   MP4/M4A: every top-level "mdat" box (the tag lives in "moov", whose offsets may move);
//   Ogg: the packets that are not header packets (a longer comment renumbers the pages, so the
//   page bytes change while the audio packets do not).
// Nothing for a file that does not parse as its format.
enum class TAudioFormat { None, Mpeg, Flac, Wav, Aiff, Mp4, Ogg };

// By the file name's extension (letter case ignored): mp1/mp2/mp3, flac, wav, aif/aiff, m4a/mp4,
// ogg/opus; anything else None.
TAudioFormat AudioFormatOf(const QString& path);
std::optional<QByteArray> AudioPayload(TAudioFormat format, const QByteArray& bytes);

// The fields of a record the file's format cannot hold, in German ("Bewertung"); every field for
// a format whose tags are not written here. Asked before a write, so the operator is told.
QStringList UnsupportedTagFields(const QString& path);
