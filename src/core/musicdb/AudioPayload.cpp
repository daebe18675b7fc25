/*
 * Chooses a container format by extension and cuts the audio bytes out of a file image, so the
 * audio before and after a tag write can be compared. Parsers check bounds before each Be32/Le32
 * read, which checks nothing itself, and answer nothing once a length passes the end or a
 * signature is missing.
 */
#include "AudioPayload.h"

#include <QFileInfo>
#include <QHash>

#include <vector>

namespace {

quint32 Be32(const QByteArray& b, qsizetype at)
{
    return quint32(uchar(b[at])) << 24 | quint32(uchar(b[at + 1])) << 16 |
           quint32(uchar(b[at + 2])) << 8 | quint32(uchar(b[at + 3]));
}

quint32 Le32(const QByteArray& b, qsizetype at)
{
    return quint32(uchar(b[at])) | quint32(uchar(b[at + 1])) << 8 |
           quint32(uchar(b[at + 2])) << 16 | quint32(uchar(b[at + 3])) << 24;
}

// The size of a leading ID3v2 tag (with its footer), 0 when there is none.
qsizetype Id3v2Size(const QByteArray& bytes)
{
    // The tag size is synchsafe, 7 bits from each of bytes 6 to 9, plus the 10-byte header: 00 00
    // 02 01 gives 2<<7 | 1 = 257, so 267. It may exceed the data; the callers catch that.
    if (bytes.size() < 10 || !bytes.startsWith("ID3")) return 0;
    const auto b = [&bytes](int i) { return qsizetype(uchar(bytes[i]) & 0x7f); };
    qsizetype size = 10 + (b(6) << 21 | b(7) << 14 | b(8) << 7 | b(9));
    if (uchar(bytes[5]) & 0x10) size += 10;  // footer
    return size;
}

std::optional<QByteArray> Mpeg(const QByteArray& bytes)
{
    const qsizetype begin = Id3v2Size(bytes);
    qsizetype end = bytes.size();
    // An ID3v1 tag, the last 128 bytes when they start "TAG", is cut only when 128 bytes follow
    // the ID3v2 tag: 1000 bytes with a 267-byte ID3v2 tag give bytes 267 to 871.
    if (end - begin >= 128 && QByteArrayView(bytes).sliced(end - 128, 3) == "TAG") end -= 128;
    if (begin >= end) return std::nullopt;
    return bytes.mid(begin, end - begin);
}

std::optional<QByteArray> Flac(const QByteArray& bytes)
{
    qsizetype at = Id3v2Size(bytes);
    if (bytes.size() < at + 4 || QByteArrayView(bytes).sliced(at, 4) != "fLaC") return std::nullopt;
    at += 4;
    for (;;) {
        if (bytes.size() < at + 4) return std::nullopt;
        // A block header's top bit marks the last block and its low 24 bits the length: 80 00 00
        // 22 is a last block of 34 bytes, so at moves 38.
        const bool last = uchar(bytes[at]) & 0x80;
        const qsizetype length = qsizetype(Be32(bytes, at) & 0xFFFFFF);
        at += 4 + length;
        if (last) break;
    }
    if (at > bytes.size()) return std::nullopt;
    return bytes.mid(at);
}

// RIFF (little-endian sizes) and IFF (big-endian): the payload of the first chunk of the id.
std::optional<QByteArray> Chunk(const QByteArray& bytes, const char* form, const char* id,
                                bool littleEndian)
{
    if (bytes.size() < 12 || !bytes.startsWith(form)) return std::nullopt;
    qsizetype at = 12;
    while (at + 8 <= bytes.size()) {
        const qsizetype size = qsizetype(littleEndian ? Le32(bytes, at + 4) : Be32(bytes, at + 4));
        if (QByteArrayView(bytes).sliced(at, 4) == id) {
            if (at + 8 + size > bytes.size()) return std::nullopt;
            return bytes.mid(at + 8, size);
        }
        // Payloads are padded to an even length: a 5-byte chunk advances 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    return std::nullopt;
}

std::optional<QByteArray> Mp4(const QByteArray& bytes)
{
    QByteArray media;
    bool found = false;
    qsizetype at = 0;
    while (at + 8 <= bytes.size()) {
        qsizetype size = qsizetype(Be32(bytes, at));
        qsizetype header = 8;
        // Size 1 means a 64-bit size after the type and a 16-byte header; size 0 means the box
        // runs to the end of the data.
        if (size == 1) {
            if (at + 16 > bytes.size()) return std::nullopt;
            size = qsizetype(quint64(Be32(bytes, at + 8)) << 32 | Be32(bytes, at + 12));
            header = 16;
        } else if (size == 0) {
            size = bytes.size() - at;
        }
        // A size below its header could not advance at, so it ends the parse as nothing.
        if (size < header || at + size > bytes.size()) return std::nullopt;
        if (QByteArrayView(bytes).sliced(at + 4, 4) == "mdat") {
            media += bytes.mid(at + header, size - header);
            found = true;
        }
        at += size;
    }
    if (!found) return std::nullopt;
    return media;
}

bool HeaderPacket(const QByteArray& packet)
{
    // The two literals keep "FLAC" apart from "\x7F", since one escape would take the F as a hex
    // digit; Vorbis headers have an odd type byte before "vorbis".
    if (packet.size() >= 7 && (uchar(packet[0]) & 1) && packet.mid(1, 6) == "vorbis") return true;
    return packet.startsWith("OpusHead") || packet.startsWith("OpusTags") ||
           packet.startsWith(
               "\x7F"
               "FLAC");
}

std::optional<QByteArray> Ogg(const QByteArray& bytes)
{
    struct Stream {
        QByteArray pending;
        int flacHeaders = 0;  // Ogg FLAC: metadata packets still to come
        int packets = 0;
    };
    QHash<quint32, Stream> streams;
    std::vector<quint32> order;
    QByteArray out;
    qsizetype at = 0;
    while (at < bytes.size()) {
        if (at + 27 > bytes.size() || QByteArrayView(bytes).sliced(at, 4) != "OggS")
            return std::nullopt;
        const quint32 serial = Le32(bytes, at + 14);
        const int segments = uchar(bytes[at + 26]);
        if (at + 27 + segments > bytes.size()) return std::nullopt;
        // Packets are rebuilt per serial, so interleaved streams stay apart and a packet crossing
        // pages continues in its stream's pending bytes.
        if (!streams.contains(serial)) order.push_back(serial);
        Stream& stream = streams[serial];
        qsizetype data = at + 27 + segments;
        for (int i = 0; i < segments; ++i) {
            const int lace = uchar(bytes[at + 27 + i]);
            if (data + lace > bytes.size()) return std::nullopt;
            stream.pending += bytes.mid(data, lace);
            data += lace;
            // A lace of 255 continues the packet; a smaller one ends it, so a 300-byte packet is
            // laced 255, 45.
            if (lace == 255) continue;
            const QByteArray packet = std::move(stream.pending);
            stream.pending.clear();
            ++stream.packets;
            // In Ogg FLAC, bytes 7 and 8 of the first packet count the metadata packets after it,
            // which are skipped too: with 1, the second packet is dropped and the third is audio.
            if (stream.packets == 1 &&
                packet.startsWith("\x7F"
                                  "FLAC") &&
                packet.size() >= 9)
                stream.flacHeaders = int(uchar(packet[7])) << 8 | uchar(packet[8]);
            if (HeaderPacket(packet)) continue;
            if (stream.flacHeaders > 0) {
                --stream.flacHeaders;
                continue;
            }
            // Each audio packet goes out behind its 4-byte big-endian length, so packet boundaries
            // count in a comparison while page framing does not.
            const quint32 size = quint32(packet.size());
            out += char(size >> 24);
            out += char(size >> 16);
            out += char(size >> 8);
            out += char(size);
            out += packet;
        }
        at = data;
    }
    // An image with no page gives nothing; a packet still pending at the end is not written.
    if (order.empty()) return std::nullopt;
    return out;
}

}  // namespace

TAudioFormat AudioFormatOf(const QString& path)
{
    // The suffix is what follows the last dot: "Live.Set.MP3" gives "mp3".
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == u"mp3" || suffix == u"mp2" || suffix == u"mp1") return TAudioFormat::Mpeg;
    if (suffix == u"flac") return TAudioFormat::Flac;
    if (suffix == u"wav") return TAudioFormat::Wav;
    if (suffix == u"aif" || suffix == u"aiff") return TAudioFormat::Aiff;
    if (suffix == u"m4a" || suffix == u"mp4") return TAudioFormat::Mp4;
    if (suffix == u"ogg" || suffix == u"opus") return TAudioFormat::Ogg;
    return TAudioFormat::None;
}

std::optional<QByteArray> AudioPayload(TAudioFormat format, const QByteArray& bytes)
{
    switch (format) {
        case TAudioFormat::None:
            return std::nullopt;
        case TAudioFormat::Mpeg:
            return Mpeg(bytes);
        case TAudioFormat::Flac:
            return Flac(bytes);
        case TAudioFormat::Wav:
            return Chunk(bytes, "RIFF", "data", true);
        case TAudioFormat::Aiff:
            return Chunk(bytes, "FORM", "SSND", false);
        case TAudioFormat::Mp4:
            return Mp4(bytes);
        case TAudioFormat::Ogg:
            return Ogg(bytes);
    }
    return std::nullopt;
}

QStringList UnsupportedTagFields(const QString& path)
{
    switch (AudioFormatOf(path)) {
        case TAudioFormat::Mpeg:
        case TAudioFormat::Flac:
        case TAudioFormat::Ogg:
        case TAudioFormat::Wav:
        case TAudioFormat::Aiff:
            return {};
        case TAudioFormat::Mp4:
            return {QStringLiteral("Bewertung")};
        case TAudioFormat::None:
            break;
    }
    return {QStringLiteral("Titel"),     QStringLiteral("Interpret"), QStringLiteral("Album"),
            QStringLiteral("Genre"),     QStringLiteral("Jahr"),      QStringLiteral("Track"),
            QStringLiteral("Kommentar"), QStringLiteral("CD-Nr."),    QStringLiteral("Bewertung")};
}
