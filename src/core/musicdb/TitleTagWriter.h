#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class TPlayerTitle;

// Writes a record's tags into its audio file: only an existing ".mp3" (any other existing file
// counts as written without change, a missing one as not written). The ID3v2 tag is written as
// version 2.3 when the file has one or starts with an ID3v2 header; the ID3v1 tag always.
//
// The file is never damaged: the tags go into a copy beside it, and only a copy that still
// decodes and reads back the written tags replaces the file. Otherwise the file keeps its bytes
// and the failure is logged. A read-only file is not written.
bool WriteFileTags(const TPlayerTitle& title);

// Changes an MP3 file's tags the same safe way: `edit` gets the copy's local file name and
// whether the file starts with an ID3v2 header, changes and saves the copy, and answers what went
// wrong (empty when nothing). The copy must then keep the audio bytes, decode, and pass `check`
// (when set; it answers a fault the same way). False, with the file unchanged, otherwise.
using TMp3Edit = std::function<QString(const QByteArray& localName, bool startsWithId3v2)>;
using TMp3Check = std::function<QString(const QString& copy)>;
bool EditMp3Safely(const QString& path, const TMp3Edit& edit, const TMp3Check& check = {});
