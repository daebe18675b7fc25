#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// How a text file of the program was stored.
//
// The Windows program reads a file without a byte-order mark as Windows-1252. So a file is never
// written as UTF-8 without a mark: a file read that way (among them every ASCII file) and every
// new file is written as Windows-1252 when each of its characters has a byte there, otherwise as
// UTF-8 with a mark, which that reader understands. A file read with a mark keeps its encoding.
enum class TextEncoding {
    Utf8,  // read: no byte-order mark and valid UTF-8 (an ASCII file too); never written so
    Utf8Bom,
    Utf16LE,      // with byte-order mark
    Utf16BE,      // with byte-order mark
    Windows1252,  // no mark: a file from the Windows program, and the default for new files
};

struct DecodedText {
    QString text;
    TextEncoding encoding = TextEncoding::Utf8;
};

// Detects the byte-order mark; without one, valid UTF-8 is UTF-8 and anything else Windows-1252.
DecodedText DecodeText(const QByteArray& bytes);

// Encodes with the mark of the encoding. Windows-1252 yields nothing when a character has no
// byte there; the caller then falls back to UTF-8 with mark rather than lose it.
std::optional<QByteArray> EncodeText(const QString& text, TextEncoding encoding);

struct EncodedText {
    QByteArray bytes;
    TextEncoding encoding = TextEncoding::Windows1252;  // the one written
};

// The bytes a file read in `read` (Windows1252 for a new file) is written as: see TextEncoding.
EncodedText EncodeForFile(const QString& text, TextEncoding read);

bool IsValidUtf8(const QByteArray& bytes);

// Windows-1252 both ways. The five bytes the code page leaves undefined map to the C1 controls
// of the same number, so every byte sequence survives a round trip unchanged.
QString DecodeWindows1252(QByteArrayView bytes);
std::optional<QByteArray> EncodeWindows1252(QStringView text);
