/*
 * Converts program text files between bytes and QString. DecodeText detects the encoding, with
 * byte-order marks first, then valid UTF-8, and Windows-1252 as the last resort. EncodeForFile
 * chooses the bytes for writing: marked encodings are kept, and unmarked files get Windows-1252
 * when every character fits and UTF-8 with a mark otherwise. Windows-1252 maps bytes below 0x80
 * and from 0xA0 to the same code point, and the 32-entry table covers the range in between.
 */
#include "TextEncoding.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <array>

namespace {

// 0x80..0x9F of Windows-1252; the undefined bytes keep their own code (C1 control).
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The mark comes first in the requested byte order. UTF-16 code units are written as they are, so
// surrogate pairs pass through unchanged.
QByteArray Utf16Bytes(const QString& text, bool littleEndian)
{
    QByteArray out;
    out.reserve(2 + text.size() * 2);
    const auto put = [&](char16_t c) {
        if (littleEndian) {
            out.append(char(c & 0xFF));
            out.append(char(c >> 8));
        } else {
            out.append(char(c >> 8));
            out.append(char(c & 0xFF));
        }
    };
    put(0xFEFF);
    for (QChar c : text) put(c.unicode());
    return out;
}

QString Utf16Text(QByteArrayView bytes, bool littleEndian)
{
    QString out;
    out.reserve(bytes.size() / 2);
    // Reads bytes in pairs; an odd last byte is dropped.
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        out.append(QChar(littleEndian ? char16_t(a | (b << 8)) : char16_t((a << 8) | b)));
    }
    return out;
}

}  // namespace

bool IsValidUtf8(const QByteArray& bytes)
{
    // Stateless decoding of the whole array means a sequence cut off at the end also counts as an
    // error.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    const QString ignored = decoder.decode(bytes);
    return !decoder.hasError();
}

QString DecodeWindows1252(QByteArrayView bytes)
{
    QString out(bytes.size(), Qt::Uninitialized);
    QChar* dst = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        // Each byte gives exactly one character, so the output length equals the input length.
        dst[i] = (b >= 0x80 && b < 0xA0) ? QChar(kHighControls[b - 0x80]) : QChar(b);
    }
    return out;
}

std::optional<QByteArray> EncodeWindows1252(QStringView text)
{
    QByteArray out(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // These code points are the same as their byte, so the table is searched only for the ones
        // in between.
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            out[i] = char(c);
            continue;
        }
        // Searches the 32 table entries in order; characters from the table's range itself are
        // found here too, since the table maps undefined bytes to themselves.
        int found = -1;
        for (int k = 0; k < int(kHighControls.size()); ++k) {
            if (kHighControls[k] == c) {
                found = k;
                break;
            }
        }
        // A single character without a byte makes the whole text fail, and the caller then picks
        // UTF-8 with a mark.
        if (found < 0) return std::nullopt;
        out[i] = char(0x80 + found);
    }
    return out;
}

DecodedText DecodeText(const QByteArray& bytes)
{
    // Marks are checked before UTF-8 validity because a UTF-16 text is usually not valid UTF-8.
    // The UTF-8 mark is cut off and not decoded.
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
        return {decoder.decode(QByteArrayView(bytes).sliced(3)), TextEncoding::Utf8Bom};
    }
    if (bytes.startsWith("\xFF\xFE"))
        return {Utf16Text(QByteArrayView(bytes).sliced(2), true), TextEncoding::Utf16LE};
    if (bytes.startsWith("\xFE\xFF"))
        return {Utf16Text(QByteArrayView(bytes).sliced(2), false), TextEncoding::Utf16BE};
    // Pure ASCII passes this check, so such a file is reported as Utf8, and EncodeForFile later
    // writes it as Windows-1252.
    if (IsValidUtf8(bytes)) return {QString::fromUtf8(bytes), TextEncoding::Utf8};
    return {DecodeWindows1252(bytes), TextEncoding::Windows1252};
}

std::optional<QByteArray> EncodeText(const QString& text, TextEncoding encoding)
{
    switch (encoding) {
        case TextEncoding::Utf8:
            return text.toUtf8();
        case TextEncoding::Utf8Bom:
            return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
        case TextEncoding::Utf16LE:
            return Utf16Bytes(text, true);
        case TextEncoding::Utf16BE:
            return Utf16Bytes(text, false);
        case TextEncoding::Windows1252:
            return EncodeWindows1252(text);
    }
    return std::nullopt;
}

EncodedText EncodeForFile(const QString& text, TextEncoding read)
{
    switch (read) {
        case TextEncoding::Utf8Bom:
        case TextEncoding::Utf16LE:
        case TextEncoding::Utf16BE:
            // These encodings always produce bytes, so dereferencing the result here is safe for
            // them.
            return {*EncodeText(text, read), read};
        case TextEncoding::Utf8:
        case TextEncoding::Windows1252:
            break;
    }
    // For example, text read as Utf8 whose characters all exist in Windows-1252 is written as
    // Windows-1252; if one character does not, the whole file becomes UTF-8 with a mark.
    if (auto bytes = EncodeWindows1252(text)) return {std::move(*bytes), TextEncoding::Windows1252};
    return {*EncodeText(text, TextEncoding::Utf8Bom), TextEncoding::Utf8Bom};
}
