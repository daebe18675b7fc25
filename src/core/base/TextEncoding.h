#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// How a text file of the program was stored, so that a write-back keeps it.
enum class TextEncoding {
    Utf8,  // no byte-order mark: the default for new files
    Utf8Bom,
    Utf16LE,      // with byte-order mark
    Utf16BE,      // with byte-order mark
    Windows1252,  // no mark and not valid UTF-8: a file from the Windows program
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

bool IsValidUtf8(const QByteArray& bytes);

// Windows-1252 both ways. The five bytes the code page leaves undefined map to the C1 controls
// of the same number, so every byte sequence survives a round trip unchanged.
QString DecodeWindows1252(QByteArrayView bytes);
std::optional<QByteArray> EncodeWindows1252(QStringView text);
