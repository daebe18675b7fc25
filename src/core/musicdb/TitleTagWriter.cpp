/*
 * Writes a record's tags into its audio file through TagLib, always into a temporary copy beside
 * the file, which replaces the file only after checks pass. WriteFileTags picks the path by
 * format: MPEG files get an ID3v2 tag (when the file has one or starts with an ID3v2 header) and
 * an ID3v1 tag, and other formats go through WriteOtherFormat. EditFileSafely runs the edit on the
 * copy, then CheckAudio, then the format's check, and renames the copy over the file only if all
 * three return an empty text. TextFrames and Properties build the expected values once for both
 * the writers and the checkers, so a check compares against exactly what was meant to be written.
 */
#include "TitleTagWriter.h"

#include "AudioPayload.h"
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

#include <taglib/aifffile.h>
#include <taglib/commentsframe.h>
#include <taglib/flacfile.h>
#include <taglib/id3v1tag.h>
#include <taglib/id3v2tag.h>
#include <taglib/infotag.h>
#include <taglib/mp4file.h>
#include <taglib/mpegfile.h>
#include <taglib/opusfile.h>
#include <taglib/popularimeterframe.h>
#include <taglib/textidentificationframe.h>
#include <taglib/tpropertymap.h>
#include <taglib/unknownframe.h>
#include <taglib/vorbisfile.h>
#include <taglib/wavfile.h>
#include <taglib/xiphcomment.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

namespace {

// The text frames as the record gives them, in the order they are written and checked.
struct TextFrame {
    // An ID3v2 frame id of four characters, passed straight to TagLib's frame lookups.
    const char* id;
    QString text;
};

// "--" is how the tag reader says a file had no such tag: no text to write back.
QString Text(const QString& text)
{
    return text == QLatin1String("--") ? QString() : text;
}

// Shared by SetFrames and CheckId3v2. An empty text means the frame is removed, and the check then
// expects the frame to be absent.
std::vector<TextFrame> TextFrames(const TPlayerTitle& title)
{
    const long long year = LeadingInteger(title.GetYear());
    // A year of 0 is no year: the frame goes rather than holding "0".
    return {{"TPE1", Text(title.GetInterpret())},
            {"TIT2", Text(title.GetTitle())},
            {"TALB", Text(title.GetAlbum())},
            {"TCON", Text(title.GetGenre())},
            {"TRCK", Text(title.GetTrack())},
            {"TPOS", Text(title.GetDiscNumber())},
            {"TDRC", year > 0 ? QString::number(year) : QString()}};
}

// Every frame of the id is removed first, so at most one remains, and an empty text leaves none.
// Latin-1 is used only when every character is below 0x100: "Müller" (ü is U+00FC) stays Latin-1,
// while "Dvořák" (ř is U+0159) forces UTF-16.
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
    // The frame is a 10-byte header (id, 4-byte size, 2 flag bytes) followed by the 4-byte count,
    // which is why the size field is 4.
    TagLib::ByteVector data("PCNT", 4);
    data.append(TagLib::ByteVector::fromUInt(4));  // size 4: the same synch-safe or not
    data.append(TagLib::ByteVector(2, '\0'));      // flags
    data.append(TagLib::ByteVector::fromUInt(count));
    return new TagLib::ID3v2::UnknownFrame(data);
}

// Text frames first, then the play count in two places: its own PCNT frame and the counter of a
// fresh POPM frame, which also carries the rating from Note. Old PCNT and POPM frames are removed,
// so repeated writes never stack them.
void SetFrames(TagLib::ID3v2::Tag& tag, const TPlayerTitle& title)
{
    for (const TextFrame& frame : TextFrames(title)) SetTextFrame(tag, frame.id, frame.text);
    tag.removeFrames("TYER");  // the version 2.3 render makes it from TDRC
    // A negative count becomes 0 before the unsigned cast; -3 would otherwise wrap to 4294967293.
    const uint32_t plays = uint32_t(std::max(title.PlayCount, 0));
    tag.removeFrames("PCNT");
    tag.addFrame(PlayCounterFrame(plays));
    tag.removeFrames("POPM");
    auto* popularimeter = new TagLib::ID3v2::PopularimeterFrame();
    popularimeter->setRating(PopularimeterValue(title.Note));
    popularimeter->setCounter(plays);
    tag.addFrame(popularimeter);

    const QString comment = title.GetComment();
    // With several COMM frames, only the first is rewritten or removed; any others stay as they
    // are.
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

// ID3v1 holds the track in a single byte, hence the clamp: a track "312" is written as 255 and a
// negative one as 0. A year whose leading number is negative is written as 0.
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

// True when the copy opens and yields at least one frame. The buffer has room for 1024 frames of
// two channels.
bool Decodes(const QString& path)
{
    AudioDecoder decoder;
    if (!decoder.OpenFile(path)) return false;
    std::array<float, 2 * 1024> frames{};
    return decoder.Read(frames.data(), 1024) > 0;
}

// The copy holds the same audio and decodes.
QString CheckAudio(const QString& copy, const QByteArray& original, TAudioFormat format)
{
    QFile written(copy);
    if (!written.open(QIODevice::ReadOnly)) return QStringLiteral("die Kopie ist nicht lesbar");
    const QByteArray bytes = written.readAll();
    const std::optional<QByteArray> audio = AudioPayload(format, original);
    if (!audio || audio->isEmpty()) return QStringLiteral("die Audiodaten sind nicht erkennbar");
    if (AudioPayload(format, bytes) != audio)
        return QStringLiteral("die Audiodaten der Kopie weichen ab");
    if (!Decodes(copy)) return QStringLiteral("die Kopie lässt sich nicht dekodieren");
    return {};
}

// An ID3v2 tag reads back the record's texts.
QString CheckId3v2(TagLib::ID3v2::Tag* tag, const TPlayerTitle& title)
{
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

// The copy's ID3v2 tag reads back the record's texts.
QString CheckTexts(const QString& copy, const TPlayerTitle& title)
{
    const QByteArray name = QFile::encodeName(copy);
    // The copy is opened without reading audio properties; only its tags are needed.
    TagLib::MPEG::File file(name.constData(), false);
    return CheckId3v2(file.isValid() ? file.ID3v2Tag(false) : nullptr, title);
}

// --- Vorbis comments (FLAC, Ogg) and MP4 items, through TagLib's property names.

struct PropertyText {
    const char* key;
    QString text;
    bool number;  // MP4 keeps it as an integer: compared by its leading number
};

// For MP4, a track or disc text whose leading number is not positive becomes empty, so the key is
// erased rather than written. DATE is always flagged as a number, so the check compares it by
// leading integer.
std::vector<PropertyText> Properties(const TPlayerTitle& title, bool mp4)
{
    const long long year = LeadingInteger(title.GetYear());
    const auto count = [mp4](const QString& text) {
        // An MP4 track or disc is a number: a text without one is no track there.
        return mp4 && LeadingInteger(text) <= 0 ? QString() : text;
    };
    return {{"TITLE", Text(title.GetTitle()), false},
            {"ARTIST", Text(title.GetInterpret()), false},
            {"ALBUM", Text(title.GetAlbum()), false},
            {"GENRE", Text(title.GetGenre()), false},
            {"DATE", year > 0 ? QString::number(year) : QString(), true},
            {"TRACKNUMBER", count(Text(title.GetTrack())), mp4},
            {"DISCNUMBER", count(Text(title.GetDiscNumber())), mp4},
            {"COMMENT", Text(title.GetComment()), false}};
}

// Only notes 1 to 5 give a RATING text; any other note gives an empty text, which erases the key.
QString RatingText(const TPlayerTitle& title)
{
    return title.Note >= 1 && title.Note <= 5 ? QString::number(title.Note) : QString();
}

// Our fields into the map; every other property of the file stays as it is.
template <typename Tag>
QString ApplyProperties(Tag& tag, const TPlayerTitle& title, bool xiph, bool mp4)
{
    // Starting from the tag's full map keeps every property that is not ours; an empty text erases
    // a key, anything else replaces all its values with one.
    TagLib::PropertyMap map = tag.properties();
    const auto put = [&map](const char* key, const QString& text) {
        if (text.isEmpty()) {
            map.erase(key);
        } else {
            map.replace(key, TagLib::StringList(ToTagLibText(text)));
        }
    };
    for (const PropertyText& p : Properties(title, mp4)) put(p.key, p.text);
    if (xiph) {
        // Readers take DESCRIPTION for the comment when there is no COMMENT: it goes.
        map.erase("DESCRIPTION");
        put("RATING", RatingText(title));
    }
    // setProperties returns the properties the tag could not store. Only the keys from Properties
    // are looked up there, so the first refused one names the failure.
    const TagLib::PropertyMap refused = tag.setProperties(map);
    for (const PropertyText& p : Properties(title, mp4)) {
        if (refused.contains(p.key))
            return QStringLiteral("%1 wird vom Dateiformat nicht angenommen").arg(p.key);
    }
    return {};
}

// Checks the saved copy against the same list ApplyProperties wrote, plus RATING for Vorbis
// comments. Only the first value of each key is read. Number keys compare by leading integer, so a
// value stored as an integer and read back in another text form still matches.
template <typename Tag>
QString CheckProperties(const Tag* tag, const TPlayerTitle& title, bool xiph, bool mp4)
{
    if (!tag) return QStringLiteral("das Tag fehlt");
    const TagLib::PropertyMap map = tag->properties();
    const auto read = [&map](const char* key) {
        const auto it = map.find(key);
        return it == map.end() || it->second.isEmpty() ? QString()
                                                       : FromTagLibText(it->second.front());
    };
    std::vector<PropertyText> expected = Properties(title, mp4);
    if (xiph) expected.push_back({"RATING", RatingText(title), false});
    for (const PropertyText& p : expected) {
        const QString got = read(p.key);
        const bool same = p.number ? LeadingInteger(got) == LeadingInteger(p.text) : got == p.text;
        if (!same) {
            return QStringLiteral("%1 liest \"%2\" statt \"%3\"")
                .arg(QLatin1String(p.key), got, p.text);
        }
    }
    return {};
}

// The ID3v2 tag of a WAV or AIFF file, as for MP3; a WAV file's RIFF INFO texts follow, so a
// reader that prefers them reads the same.
void SetInfo(TagLib::RIFF::Info::Tag& info, const TPlayerTitle& title)
{
    info.setTitle(ToTagLibText(title.GetTitle()));
    info.setArtist(ToTagLibText(title.GetInterpret()));
    info.setAlbum(ToTagLibText(title.GetAlbum()));
    info.setComment(ToTagLibText(title.GetComment()));
    info.setGenre(ToTagLibText(title.GetGenre()));
    info.setYear(unsigned(std::max(LeadingInteger(title.GetYear()), 0LL)));
    info.setTrack(unsigned(std::clamp(LeadingInteger(title.GetTrack()), 0LL, 9999LL)));
}

// Each format is opened on the copy without reading audio properties. A file that does not parse,
// or cannot be written, is refused before any tag changes. The returned text is empty on success.
QString WriteOtherFormat(const QByteArray& name, TAudioFormat format, const TPlayerTitle& title)
{
    switch (format) {
        case TAudioFormat::Flac: {
            TagLib::FLAC::File file(name.constData(), TagLib::ID3v2::FrameFactory::instance(),
                                    false);
            if (!file.isValid() || file.readOnly()) return QStringLiteral("keine FLAC-Datei");
            QString wrong = ApplyProperties(*file.xiphComment(true), title, true, false);
            if (wrong.isEmpty() && !file.save())
                wrong = QStringLiteral("die Vorbis-Kommentare ließen sich nicht schreiben");
            return wrong;
        }
        case TAudioFormat::Ogg: {
            // An Ogg file may hold Vorbis or Opus. Vorbis is tried first; Opus is tried only when
            // the file does not parse as Vorbis.
            TagLib::Ogg::Vorbis::File vorbis(name.constData(), false);
            if (vorbis.isValid() && !vorbis.readOnly()) {
                QString wrong = ApplyProperties(*vorbis.tag(), title, true, false);
                if (wrong.isEmpty() && !vorbis.save())
                    wrong = QStringLiteral("die Vorbis-Kommentare ließen sich nicht schreiben");
                return wrong;
            }
            TagLib::Ogg::Opus::File opus(name.constData(), false);
            if (!opus.isValid() || opus.readOnly()) return QStringLiteral("keine Ogg-Datei");
            QString wrong = ApplyProperties(*opus.tag(), title, true, false);
            if (wrong.isEmpty() && !opus.save())
                wrong = QStringLiteral("die Opus-Kommentare ließen sich nicht schreiben");
            return wrong;
        }
        case TAudioFormat::Mp4: {
            TagLib::MP4::File file(name.constData(), false);
            if (!file.isValid() || file.readOnly()) return QStringLiteral("keine MP4-Datei");
            QString wrong = ApplyProperties(*file.tag(), title, false, true);
            if (wrong.isEmpty() && !file.save())
                wrong = QStringLiteral("die MP4-Angaben ließen sich nicht schreiben");
            return wrong;
        }
        case TAudioFormat::Wav: {
            TagLib::RIFF::WAV::File file(name.constData(), false);
            if (!file.isValid() || file.readOnly()) return QStringLiteral("keine WAV-Datei");
            SetFrames(*file.ID3v2Tag(), title);
            SetInfo(*file.InfoTag(), title);
            // All WAV tags are saved, nothing is stripped, and ID3v2 is written as version 2.3,
            // matching the MP3 path.
            if (!file.save(TagLib::RIFF::WAV::File::AllTags, TagLib::File::StripNone,
                           TagLib::ID3v2::v3))
                return QStringLiteral("die Tags ließen sich nicht schreiben");
            return {};
        }
        case TAudioFormat::Aiff: {
            TagLib::RIFF::AIFF::File file(name.constData(), false);
            if (!file.isValid() || file.readOnly()) return QStringLiteral("keine AIFF-Datei");
            SetFrames(*file.tag(), title);
            if (!file.save(TagLib::ID3v2::v3))
                return QStringLiteral("das ID3v2-Tag ließ sich nicht schreiben");
            return {};
        }
        // MPEG is handled by WriteFileTags' own edit, and None is refused before this point; both
        // fall through to the refusal below.
        case TAudioFormat::Mpeg:
        case TAudioFormat::None:
            break;
    }
    return QStringLiteral("kein Format mit Tags");
}

// Mirrors WriteOtherFormat case by case, reopening the saved copy. WAV and AIFF are checked
// through their ID3v2 tag only.
QString CheckOtherFormat(const QString& copy, TAudioFormat format, const TPlayerTitle& title)
{
    const QByteArray name = QFile::encodeName(copy);
    switch (format) {
        case TAudioFormat::Flac: {
            TagLib::FLAC::File file(name.constData(), TagLib::ID3v2::FrameFactory::instance(),
                                    false);
            return CheckProperties(file.isValid() ? file.xiphComment(false) : nullptr, title, true,
                                   false);
        }
        case TAudioFormat::Ogg: {
            TagLib::Ogg::Vorbis::File vorbis(name.constData(), false);
            if (vorbis.isValid()) return CheckProperties(vorbis.tag(), title, true, false);
            TagLib::Ogg::Opus::File opus(name.constData(), false);
            return CheckProperties(opus.isValid() ? opus.tag() : nullptr, title, true, false);
        }
        case TAudioFormat::Mp4: {
            TagLib::MP4::File file(name.constData(), false);
            return CheckProperties(file.isValid() ? file.tag() : nullptr, title, false, true);
        }
        case TAudioFormat::Wav: {
            TagLib::RIFF::WAV::File file(name.constData(), false);
            return CheckId3v2(file.isValid() ? file.ID3v2Tag() : nullptr, title);
        }
        case TAudioFormat::Aiff: {
            TagLib::RIFF::AIFF::File file(name.constData(), false);
            return CheckId3v2(file.isValid() ? file.tag() : nullptr, title);
        }
        case TAudioFormat::Mpeg:
        case TAudioFormat::None:
            break;
    }
    return QStringLiteral("kein Format mit Tags");
}

}  // namespace

// Returns true only after the renamed copy has replaced the file. Every refusal goes through fail,
// which logs the reason, stores it in failure when given, and returns false.
bool EditFileSafely(const QString& path, const TMp3Edit& edit, const TMp3Check& check,
                    QString* failure)
{
    const QFileInfo info(path);
    const TAudioFormat format = AudioFormatOf(path);
    const auto fail = [&path, failure](const QString& why) {
        qCWarning(lcMusicDb()).noquote()
            << "Tags nicht geschrieben, die Datei bleibt unverändert:" << path << "-" << why;
        if (failure) *failure = why;
        return false;
    };
    // Root may write anything: the file's own mode says whether it is meant to change.
    if (!info.isWritable() || !(info.permissions() & QFileDevice::WriteOwner))
        return fail(QStringLiteral("die Datei ist schreibgeschützt"));
    try {
        QFile source(path);
        if (!source.open(QIODevice::ReadOnly)) return fail(source.errorString());
        // The whole file is held in memory: the copy is written from these bytes, and CheckAudio
        // compares the copy's audio against them.
        const QByteArray original = source.readAll();
        source.close();

        if (format == TAudioFormat::None) return fail(QStringLiteral("kein Format mit Tags"));
        // The tags go into a copy beside the file; the file keeps its bytes until the copy
        // has proved sound.
        QTemporaryFile copy(
            info.dir().filePath(QLatin1Char('.') + info.fileName() + QLatin1String(".XXXXXX")));
        // The copy is a hidden file in the same folder, so the final rename stays on one file
        // system.
        if (!copy.open()) return fail(QStringLiteral("keine Kopie im Ordner möglich"));
        if (copy.write(original) != original.size() || !copy.flush())
            return fail(QStringLiteral("die Kopie ist unvollständig: ") + copy.errorString());
        copy.close();
        // After the rename the copy is the file, so it takes the original's permissions now.
        copy.setPermissions(info.permissions());
        const QByteArray name = QFile::encodeName(copy.fileName());

        // The header flag is true when the original's first bytes are "ID3", the start of an ID3v2
        // tag.
        QString wrong = edit(name, original.startsWith("ID3"));
        // Order matters: the audio is checked only after the edit reported no fault, and the
        // format's own check runs only on a copy whose audio is intact. The first non-empty reason
        // stops the chain.
        if (wrong.isEmpty()) wrong = CheckAudio(copy.fileName(), original, format);
        if (wrong.isEmpty() && check) wrong = check(copy.fileName());
        if (!wrong.isEmpty()) return fail(wrong);
        // One step from the old file to the new one: rename replaces it in place.
        if (std::rename(name.constData(), QFile::encodeName(path).constData()) != 0)
            return fail(QStringLiteral("die Kopie ließ sich nicht an ihren Platz bringen"));
        // The temporary name no longer exists after the rename, so auto-removal is turned off. On
        // every earlier return it stays on, and the copy is deleted when copy goes out of scope.
        copy.setAutoRemove(false);
        return true;
    } catch (...) {
        Logging::LogCaught(lcMusicDb(), qPrintable(path));
        if (failure) *failure = QStringLiteral("Fehler beim Schreiben");
        return false;
    }
}

// The format comes from AudioFormatOf; a path that is not MPEG is refused without opening the
// file.
bool EditMp3Safely(const QString& path, const TMp3Edit& edit, const TMp3Check& check,
                   QString* failure)
{
    if (AudioFormatOf(path) != TAudioFormat::Mpeg) {
        if (failure) *failure = QStringLiteral("keine MP3-Datei");
        return false;
    }
    return EditFileSafely(path, edit, check, failure);
}

bool WriteFileTags(const TPlayerTitle& title, QString* failure)
{
    const QString path = title.FileName;
    const QFileInfo info(path);
    if (!info.isFile()) {
        if (failure) *failure = QStringLiteral("Datei nicht gefunden");
        return false;
    }
    const TAudioFormat format = AudioFormatOf(path);
    if (format == TAudioFormat::None) {
        // Not written here: the edit stays in the database only, and pending.
        if (failure) *failure = QStringLiteral("Tags dieses Dateityps werden nicht geschrieben");
        return false;
    }
    // The closures capture format and title by reference; this is sound because EditFileSafely
    // calls them before it returns.
    if (format != TAudioFormat::Mpeg) {
        return EditFileSafely(
            path,
            [&](const QByteArray& name, bool) { return WriteOtherFormat(name, format, title); },
            [&](const QString& copy) { return CheckOtherFormat(copy, format, title); }, failure);
    }
    // Set by the edit and read by the check. EditFileSafely always runs the edit first, so the
    // check knows whether an ID3v2 tag was written. Without one, the check returns empty and only
    // the audio check guards the copy.
    bool version2 = false;
    const auto edit = [&](const QByteArray& name, bool headerFirst) -> QString {
        {
            TagLib::MPEG::File file(name.constData(), false);
            if (!file.isValid() || file.readOnly()) return QStringLiteral("keine MPEG-Datei");
            version2 = file.hasID3v2Tag() || headerFirst;
            if (version2) {
                SetFrames(*file.ID3v2Tag(true), title);
                // Only the ID3v2 tag is saved here, as version 2.3, with nothing stripped, so an
                // existing ID3v1 tag survives until the next step.
                if (!file.save(TagLib::MPEG::File::ID3v2, TagLib::File::StripNone,
                               TagLib::ID3v2::v3, TagLib::File::DoNotDuplicate)) {
                    return QStringLiteral("das ID3v2-Tag ließ sich nicht schreiben");
                }
            }
        }
        // A failed ID3v1 write is only logged and the edit still returns empty, so it never keeps
        // the copy from replacing the file.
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
    return EditFileSafely(
        path, edit,
        [&](const QString& copy) { return version2 ? CheckTexts(copy, title) : QString(); },
        failure);
}
