#include "TitleTagWriter.h"

#include "core/audio/AudioDecoder.h"
#include "core/base/Logging.h"
#include "core/titles/RatingTexts.h"
#include "core/titles/TPlayerTitle.h"
#include "core/titles/TagLibText.h"
#include "core/titles/TitleValues.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <taglib/commentsframe.h>
#include <taglib/id3v1tag.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/popularimeterframe.h>
#include <taglib/textidentificationframe.h>
#include <taglib/unknownframe.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

namespace {

// The text frames as the record gives them, in the order they are written and checked.
struct TextFrame {
    const char* id;
    QString text;
};

std::vector<TextFrame> TextFrames(const TPlayerTitle& title)
{
    const long long year = LeadingInteger(title.GetYear());
    // A year of 0 is no year: the frame goes rather than holding "0".
    return {{"TPE1", title.GetInterpret()},
            {"TIT2", title.GetTitle()},
            {"TALB", title.GetAlbum()},
            {"TCON", title.GetGenre()},
            {"TRCK", title.GetTrack()},
            {"TPOS", title.GetDiscNumber()},
            {"TDRC", year > 0 ? QString::number(year) : QString()}};
}

void SetTextFrame(TagLib::ID3v2::Tag& tag, const char* id, const QString& text)
{
    tag.removeFrames(id);
    if (text.isEmpty()) return;
    const bool latin1 =
        std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x100; });
    auto* frame = new TagLib::ID3v2::TextIdentificationFrame(
        id, latin1 ? TagLib::String::Latin1 : TagLib::String::UTF16);
    frame->setText(ToTagLibText(text));
    tag.addFrame(frame);
}

// TagLib has no class for the play counter: the frame is built from its bytes (a 32-bit count).
TagLib::ID3v2::Frame* PlayCounterFrame(uint32_t count)
{
    TagLib::ByteVector data("PCNT", 4);
    data.append(TagLib::ByteVector::fromUInt(4));  // size 4: the same synch-safe or not
    data.append(TagLib::ByteVector(2, '\0'));      // flags
    data.append(TagLib::ByteVector::fromUInt(count));
    return new TagLib::ID3v2::UnknownFrame(data);
}

void SetFrames(TagLib::ID3v2::Tag& tag, const TPlayerTitle& title)
{
    for (const TextFrame& frame : TextFrames(title)) SetTextFrame(tag, frame.id, frame.text);
    tag.removeFrames("TYER");  // the version 2.3 render makes it from TDRC
    const uint32_t plays = uint32_t(std::max(title.PlayCount, 0));
    tag.removeFrames("PCNT");
    tag.addFrame(PlayCounterFrame(plays));
    tag.removeFrames("POPM");
    auto* popularimeter = new TagLib::ID3v2::PopularimeterFrame();
    popularimeter->setRating(PopularimeterValue(title.Note));
    popularimeter->setCounter(plays);
    tag.addFrame(popularimeter);

    const QString comment = title.GetComment();
    const TagLib::ID3v2::FrameList& comments = tag.frameList("COMM");
    auto* first = comments.isEmpty()
                      ? nullptr
                      : dynamic_cast<TagLib::ID3v2::CommentsFrame*>(comments.front());
    if (comment.isEmpty()) {
        if (!comments.isEmpty()) tag.removeFrame(comments.front());
    } else if (first) {
        first->setTextEncoding(TagLib::String::UTF16);
        first->setText(ToTagLibText(comment));
    } else {
        auto* frame = new TagLib::ID3v2::CommentsFrame(TagLib::String::UTF16);
        frame->setLanguage("deu");
        frame->setText(ToTagLibText(comment));
        tag.addFrame(frame);
    }
}

void SetVersion1(TagLib::ID3v1::Tag& tag, const TPlayerTitle& title)
{
    tag.setTitle(ToTagLibText(title.GetTitle()));
    tag.setArtist(ToTagLibText(title.GetInterpret()));
    tag.setAlbum(ToTagLibText(title.GetAlbum()));
    tag.setYear(unsigned(std::max(LeadingInteger(title.GetYear()), 0LL)));
    tag.setComment(ToTagLibText(title.GetComment()));
    tag.setGenre(ToTagLibText(title.GetGenre()));
    tag.setTrack(unsigned(std::clamp(LeadingInteger(title.GetTrack()), 0LL, 255LL)));
}

// The bytes between the leading ID3v2 tag and a closing ID3v1 tag: what a tag write must keep.
QByteArrayView AudioPayload(const QByteArray& bytes)
{
    qsizetype begin = 0;
    if (bytes.size() >= 10 && bytes.startsWith("ID3")) {
        const auto b = [&bytes](int i) { return qsizetype(uchar(bytes[i]) & 0x7f); };
        begin = 10 + (b(6) << 21 | b(7) << 14 | b(8) << 7 | b(9));
        if (uchar(bytes[5]) & 0x10) begin += 10;  // footer
    }
    qsizetype end = bytes.size();
    if (end - begin >= 128 && QByteArrayView(bytes).sliced(end - 128, 3) == "TAG") end -= 128;
    if (begin > end) return {};
    return QByteArrayView(bytes).sliced(begin, end - begin);
}

bool Decodes(const QString& path)
{
    AudioDecoder decoder;
    if (!decoder.OpenFile(path)) return false;
    std::array<float, 2 * 1024> frames{};
    return decoder.Read(frames.data(), 1024) > 0;
}

// The copy holds the same audio and decodes.
QString CheckAudio(const QString& copy, const QByteArray& original)
{
    QFile written(copy);
    if (!written.open(QIODevice::ReadOnly)) return QStringLiteral("die Kopie ist nicht lesbar");
    const QByteArray bytes = written.readAll();
    const QByteArrayView audio = AudioPayload(original);
    if (audio.isEmpty() || AudioPayload(bytes) != audio)
        return QStringLiteral("die Audiodaten der Kopie weichen ab");
    if (!Decodes(copy)) return QStringLiteral("die Kopie lässt sich nicht dekodieren");
    return {};
}

// The copy's ID3v2 tag reads back the record's texts.
QString CheckTexts(const QString& copy, const TPlayerTitle& title)
{
    const QByteArray name = QFile::encodeName(copy);
    TagLib::MPEG::File file(name.constData(), false);
    TagLib::ID3v2::Tag* tag = file.isValid() ? file.ID3v2Tag(false) : nullptr;
    if (!tag) return QStringLiteral("das ID3v2-Tag fehlt");
    for (const TextFrame& frame : TextFrames(title)) {
        const TagLib::ID3v2::FrameList& frames = tag->frameList(frame.id);
        const QString read =
            frames.isEmpty() ? QString() : FromTagLibText(frames.front()->toString());
        if (read != frame.text) {
            return QStringLiteral("%1 liest \"%2\" statt \"%3\"")
                .arg(QLatin1String(frame.id), read, frame.text);
        }
    }
    return {};
}

}  // namespace

bool EditMp3Safely(const QString& path, const TMp3Edit& edit, const TMp3Check& check)
{
    const QFileInfo info(path);
    const auto fail = [&path](const QString& why) {
        qCWarning(lcMusicDb()).noquote()
            << "Tags nicht geschrieben, die Datei bleibt unverändert:" << path << "-" << why;
        return false;
    };
    // Root may write anything: the file's own mode says whether it is meant to change.
    if (!info.isWritable() || !(info.permissions() & QFileDevice::WriteOwner))
        return fail(QStringLiteral("die Datei ist schreibgeschützt"));
    try {
        QFile source(path);
        if (!source.open(QIODevice::ReadOnly)) return fail(source.errorString());
        const QByteArray original = source.readAll();
        source.close();

        // The tags go into a copy beside the file; the file keeps its bytes until the copy
        // has proved sound.
        QTemporaryFile copy(
            info.dir().filePath(QLatin1Char('.') + info.fileName() + QLatin1String(".XXXXXX")));
        if (!copy.open()) return fail(QStringLiteral("keine Kopie im Ordner möglich"));
        if (copy.write(original) != original.size() || !copy.flush())
            return fail(QStringLiteral("die Kopie ist unvollständig: ") + copy.errorString());
        copy.close();
        copy.setPermissions(info.permissions());
        const QByteArray name = QFile::encodeName(copy.fileName());

        QString wrong = edit(name, original.startsWith("ID3"));
        if (wrong.isEmpty()) wrong = CheckAudio(copy.fileName(), original);
        if (wrong.isEmpty() && check) wrong = check(copy.fileName());
        if (!wrong.isEmpty()) return fail(wrong);
        // One step from the old file to the new one: rename replaces it in place.
        if (std::rename(name.constData(), QFile::encodeName(path).constData()) != 0)
            return fail(QStringLiteral("die Kopie ließ sich nicht an ihren Platz bringen"));
        copy.setAutoRemove(false);
        return true;
    } catch (...) {
        Logging::LogCaught(lcMusicDb(), qPrintable(path));
        return false;
    }
}

bool WriteFileTags(const TPlayerTitle& title)
{
    const QString path = title.FileName;
    const QFileInfo info(path);
    if (!info.isFile()) return false;
    if (info.suffix().toLower() != QLatin1String("mp3")) return true;
    bool version2 = false;
    const auto edit = [&](const QByteArray& name, bool headerFirst) -> QString {
        {
            TagLib::MPEG::File file(name.constData(), false);
            if (!file.isValid() || file.readOnly()) return QStringLiteral("keine MPEG-Datei");
            version2 = file.hasID3v2Tag() || headerFirst;
            if (version2) {
                SetFrames(*file.ID3v2Tag(true), title);
                if (!file.save(TagLib::MPEG::File::ID3v2, TagLib::File::StripNone,
                               TagLib::ID3v2::v3, TagLib::File::DoNotDuplicate)) {
                    return QStringLiteral("das ID3v2-Tag ließ sich nicht schreiben");
                }
            }
        }
        try {
            TagLib::MPEG::File file(name.constData(), false);
            SetVersion1(*file.ID3v1Tag(true), title);
            if (!file.save(TagLib::MPEG::File::ID3v1, TagLib::File::StripNone, TagLib::ID3v2::v3,
                           TagLib::File::DoNotDuplicate)) {
                qCWarning(lcMusicDb()).noquote()
                    << "ID3v1-Tag nicht geschrieben:" << title.FileName;
            }
        } catch (...) {
            Logging::LogCaught(lcMusicDb(), "ID3v1-Tag");
        }
        return {};
    };
    return EditMp3Safely(path, edit, [&](const QString& copy) {
        return version2 ? CheckTexts(copy, title) : QString();
    });
}
