/*
 * Reads and writes the cover dialog's pictures with TagLib, one branch per audio format.
 * PicturesOf turns a file's picture store into pairs of picture type and bytes; LoadFrom uses it
 * on the first title to fill each slot with the first picture of the slot's type. SaveTo rebuilds
 * every listed file's pictures from the filled slots through EditFileSafely, and its check
 * callback reads the copy back with PicturesOf to compare the count. The slot bytes, the modified
 * flag and the not-written list are the state these calls share.
 */
#include "TCoverPictures.h"

#include "AudioPayload.h"
#include "TitleTagWriter.h"
#include "core/base/Logging.h"

#include <QFileInfo>

#include <taglib/aifffile.h>
#include <taglib/attachedpictureframe.h>
#include <taglib/flacfile.h>
#include <taglib/flacpicture.h>
#include <taglib/id3v2tag.h>
#include <taglib/mp4file.h>
#include <taglib/mpegfile.h>
#include <taglib/vorbisfile.h>
#include <taglib/wavfile.h>
#include <taglib/xiphcomment.h>

#include <algorithm>

namespace {

// The MIME type is sniffed from the leading signature bytes, not from a file name; bytes not
// recognised get the bare "image/".
QString MimeType(const QByteArray& picture)
{
    if (picture.startsWith("\x89PNG")) return QStringLiteral("image/png");
    if (picture.startsWith("\xFF\xD8")) return QStringLiteral("image/jpeg");
    if (picture.startsWith("GIF8")) return QStringLiteral("image/gif");
    if (picture.startsWith("BM")) return QStringLiteral("image/bmp");
    return QStringLiteral("image/");
}

TagLib::ID3v2::FrameList Pictures(TagLib::ID3v2::Tag* tag)
{
    // A file without an ID3v2 tag gives no frames.
    return tag ? tag->frameList("APIC") : TagLib::ID3v2::FrameList();
}

QByteArray Bytes(const TagLib::ByteVector& data)
{
    // A deep copy, so the bytes outlive the TagLib file they came from.
    return QByteArray(data.data(), int(data.size()));
}

// A picture of the file by its ID3v2 / FLAC picture type, in whatever form the format keeps
// pictures; an MP4 file's cover counts as the front cover.
struct FilePicture {
    int type;
    QByteArray bytes;
};

std::vector<FilePicture> Id3v2Pictures(TagLib::ID3v2::Tag* tag)
{
    std::vector<FilePicture> out;
    // Frames that are not attached pictures are skipped.
    for (TagLib::ID3v2::Frame* frame : Pictures(tag)) {
        if (auto* p = dynamic_cast<TagLib::ID3v2::AttachedPictureFrame*>(frame))
            out.push_back({int(p->type()), Bytes(p->picture())});
    }
    return out;
}

std::vector<FilePicture> FlacPictures(const TagLib::List<TagLib::FLAC::Picture*>& list)
{
    std::vector<FilePicture> out;
    for (TagLib::FLAC::Picture* p : list) out.push_back({int(p->type()), Bytes(p->data())});
    return out;
}

// Each file is opened without reading audio properties and closed again on return; an invalid
// file, or a WAV file without an ID3v2 tag, gives an empty list.
std::vector<FilePicture> PicturesOf(const QByteArray& name, TAudioFormat format)
{
    switch (format) {
        case TAudioFormat::Mpeg: {
            TagLib::MPEG::File file(name.constData(), false);
            return file.isValid() ? Id3v2Pictures(file.ID3v2Tag(false))
                                  : std::vector<FilePicture>{};
        }
        case TAudioFormat::Wav: {
            TagLib::RIFF::WAV::File file(name.constData(), false);
            return file.isValid() && file.hasID3v2Tag() ? Id3v2Pictures(file.ID3v2Tag())
                                                        : std::vector<FilePicture>{};
        }
        case TAudioFormat::Aiff: {
            TagLib::RIFF::AIFF::File file(name.constData(), false);
            return file.isValid() ? Id3v2Pictures(file.tag()) : std::vector<FilePicture>{};
        }
        case TAudioFormat::Flac: {
            TagLib::FLAC::File file(name.constData(), false);
            return file.isValid() ? FlacPictures(file.pictureList()) : std::vector<FilePicture>{};
        }
        case TAudioFormat::Ogg: {
            TagLib::Ogg::Vorbis::File file(name.constData(), false);
            return file.isValid() && file.tag() ? FlacPictures(file.tag()->pictureList())
                                                : std::vector<FilePicture>{};
        }
        case TAudioFormat::Mp4: {
            TagLib::MP4::File file(name.constData(), false);
            std::vector<FilePicture> out;
            if (!file.isValid() || !file.tag() || !file.tag()->contains("covr")) return out;
            // Type 3 is the pictureType of the table's front cover, so an M4A cover loads into
            // slot 0.
            for (const TagLib::MP4::CoverArt& art : file.tag()->item("covr").toCoverArtList())
                out.push_back({3, Bytes(art.data())});
            return out;
        }
        case TAudioFormat::None:
            break;
    }
    return {};
}

}  // namespace

const std::array<TCoverKind, kCoverSlotCount>& CoverKinds()
{
    // The position in this table is the slot number: slot 0 is the front cover, the only slot an
    // MP4 file can take.
    static const std::array<TCoverKind, kCoverSlotCount> kinds = {{
        {"CoverFront", 3, "Cover (Vorderseite)", "Cover (Vorderseite) aus Zwischenablage einfügen"},
        {"CoverBack", 4, "Cover (Rückseite)", "Cover (Rückseite) aus Zwischenablage einfügen"},
        {"Logo", 19, "Logo", "Logo aus Zwischenablage einfügen"},
        {"Band", 10, "Band/Interpret", "Band/Interpret aus Zwischenablage einfügen"},
        {"Other", 0, "Anderes", "Anderes aus Zwischenablage einfügen"},
    }};
    return kinds;
}

void TCoverPictures::LoadFrom(const TTitleList& titles)
{
    // Slots and flag are reset first, so a missing first file leaves every slot empty.
    slots_ = {};
    modified_ = false;
    const TPlayerTitle* first = titles.empty() ? nullptr : titles.front().Get();
    if (!first || !QFileInfo(first->FileName).isFile()) return;
    try {
        const std::vector<FilePicture> pictures =
            PicturesOf(QFile::encodeName(first->FileName), AudioFormatOf(first->FileName));
        for (int slot = 0; slot < kCoverSlotCount; ++slot) {
            // Only the first picture of a slot's type is kept; further ones and types not in the
            // table are dropped, and a later save removes them from the file.
            for (const FilePicture& picture : pictures) {
                if (picture.type != CoverKinds()[size_t(slot)].pictureType) continue;
                slots_[size_t(slot)] = picture.bytes;
                break;
            }
        }
    } catch (...) {
        Logging::LogCaught(lcMusicDb(), "Cover lesen");
    }
}

std::vector<int> TCoverPictures::FilledSlots() const
{
    std::vector<int> filled;
    for (int slot = 0; slot < kCoverSlotCount; ++slot) {
        if (Filled(slot)) filled.push_back(slot);
    }
    return filled;
}

void TCoverPictures::Add(int slot, const QByteArray& picture)
{
    // slot must lie in 0 to kCoverSlotCount - 1, as for Replace and Remove.
    slots_[size_t(slot)] = picture;
    modified_ = true;
}

void TCoverPictures::Replace(int slot, const QByteArray& picture)
{
    slots_[size_t(slot)] = picture;
}

void TCoverPictures::Remove(int slot)
{
    slots_[size_t(slot)].clear();
}

int TCoverPictures::SaveTo(const TTitleList& titles, const std::function<void(int index)>& onTitle)
{
    // The filled slots are fixed once, so every file gets the same pictures in slot order.
    const std::vector<int> filled = FilledSlots();
    const auto frame = [this](int slot) {
        const QByteArray& bytes = slots_[size_t(slot)];
        // The new frame is handed to the tag by addFrame, which takes it over.
        auto* picture = new TagLib::ID3v2::AttachedPictureFrame;
        picture->setType(
            TagLib::ID3v2::AttachedPictureFrame::Type(CoverKinds()[size_t(slot)].pictureType));
        picture->setMimeType(TagLib::String(MimeType(bytes).toStdString()));
        picture->setPicture(TagLib::ByteVector(bytes.constData(), unsigned(bytes.size())));
        return picture;
    };
    const auto flacPicture = [this](int slot) {
        const QByteArray& bytes = slots_[size_t(slot)];
        auto* picture = new TagLib::FLAC::Picture;
        picture->setType(TagLib::FLAC::Picture::Type(CoverKinds()[size_t(slot)].pictureType));
        picture->setMimeType(TagLib::String(MimeType(bytes).toStdString()));
        picture->setData(TagLib::ByteVector(bytes.constData(), unsigned(bytes.size())));
        return picture;
    };
    // All APIC frames go before the filled ones are added, so the file ends with exactly the
    // slots' pictures.
    const auto id3v2 = [&](TagLib::ID3v2::Tag* tag) {
        tag->removeFrames("APIC");
        for (int slot : filled) tag->addFrame(frame(slot));
    };
    // MP4 keeps covers without a kind: the front cover only.
    const bool frontOnly = std::any_of(filled.begin(), filled.end(), [](int s) { return s != 0; });
    // Answers an empty text on success, else the reason; a file that is invalid or read-only is
    // refused before any change.
    const auto edit = [&](const QByteArray& name, TAudioFormat format) -> QString {
        const QString failed = QStringLiteral("die Bilder ließen sich nicht schreiben");
        switch (format) {
            case TAudioFormat::Mpeg: {
                TagLib::MPEG::File file(name.constData(), false);
                if (!file.isValid() || file.readOnly()) return QStringLiteral("keine MPEG-Datei");
                id3v2(file.ID3v2Tag(true));
                // Only the ID3v2 tag is saved, as version 2.3, with no other tags stripped and
                // without copying it into other tag types.
                return file.save(TagLib::MPEG::File::ID3v2, TagLib::File::StripNone,
                                 TagLib::ID3v2::v3, TagLib::File::DoNotDuplicate)
                           ? QString()
                           : failed;
            }
            case TAudioFormat::Wav: {
                TagLib::RIFF::WAV::File file(name.constData(), false);
                if (!file.isValid() || file.readOnly()) return QStringLiteral("keine WAV-Datei");
                id3v2(file.ID3v2Tag());
                return file.save(TagLib::RIFF::WAV::File::AllTags, TagLib::File::StripNone,
                                 TagLib::ID3v2::v3)
                           ? QString()
                           : failed;
            }
            case TAudioFormat::Aiff: {
                TagLib::RIFF::AIFF::File file(name.constData(), false);
                if (!file.isValid() || file.readOnly()) return QStringLiteral("keine AIFF-Datei");
                id3v2(file.tag());
                return file.save(TagLib::ID3v2::v3) ? QString() : failed;
            }
            case TAudioFormat::Flac: {
                TagLib::FLAC::File file(name.constData(), false);
                if (!file.isValid() || file.readOnly()) return QStringLiteral("keine FLAC-Datei");
                file.removePictures();
                for (int slot : filled) file.addPicture(flacPicture(slot));
                return file.save() ? QString() : failed;
            }
            case TAudioFormat::Ogg: {
                TagLib::Ogg::Vorbis::File file(name.constData(), false);
                if (!file.isValid() || file.readOnly() || !file.tag())
                    return QStringLiteral("keine Ogg-Vorbis-Datei");
                // Ogg Vorbis keeps its pictures in the Xiph comment, in FLAC picture form.
                file.tag()->removeAllPictures();
                for (int slot : filled) file.tag()->addPicture(flacPicture(slot));
                return file.save() ? QString() : failed;
            }
            case TAudioFormat::Mp4: {
                TagLib::MP4::File file(name.constData(), false);
                if (!file.isValid() || file.readOnly() || !file.tag())
                    return QStringLiteral("keine MP4-Datei");
                file.tag()->removeItem("covr");
                // Only slot 0 is written; PNG bytes are marked PNG and everything else JPEG.
                if (Filled(0)) {
                    const QByteArray& bytes = slots_[0];
                    const auto kind = MimeType(bytes) == QLatin1String("image/png")
                                          ? TagLib::MP4::CoverArt::PNG
                                          : TagLib::MP4::CoverArt::JPEG;
                    TagLib::MP4::CoverArtList list;
                    list.append(TagLib::MP4::CoverArt(
                        kind, TagLib::ByteVector(bytes.constData(), unsigned(bytes.size()))));
                    file.tag()->setItem("covr", list);
                }
                return file.save() ? QString() : failed;
            }
            case TAudioFormat::None:
                break;
        }
        return QStringLiteral("kein Format mit Bildern");
    };
    const auto check = [&](const QString& copy, TAudioFormat format) -> QString {
        // With slots 0 and 2 filled, the copy must read back two pictures, an M4A copy one, and
        // with no slot filled none.
        const size_t expected = format == TAudioFormat::Mp4 ? (Filled(0) ? 1u : 0u) : filled.size();
        if (PicturesOf(QFile::encodeName(copy), format).size() != expected)
            return QStringLiteral("die Bilder lesen sich nicht zurück");
        return {};
    };
    int written = 0;
    notWritten_.clear();
    for (int i = 0; i < int(titles.size()); ++i) {
        const TPlayerTitle* title = titles[size_t(i)].Get();
        QString why;
        const TAudioFormat format = title ? AudioFormatOf(title->FileName) : TAudioFormat::None;
        // Each branch leaves why set or empty; a non-empty why puts the title into the not-written
        // list.
        if (!title) {
            // A title removed meanwhile: nothing to tell.
        } else if (!QFileInfo(title->FileName).isFile()) {
            why = QStringLiteral("Datei nicht gefunden");
        } else if (format == TAudioFormat::None) {
            why = QStringLiteral("Bilder werden in diesem Dateityp nicht gespeichert");
        } else if (EditFileSafely(
                       title->FileName,
                       [&](const QByteArray& name, bool) { return edit(name, format); },
                       [&](const QString& copy) { return check(copy, format); }, &why)) {
            // Reached on success only; the bool the writer passes is not used, and on failure the
            // reason is left in why through its address.
            ++written;
            // frontOnly is true when a filled slot besides the front cover exists; such an M4A
            // file counts as written yet is still listed.
            if (format == TAudioFormat::Mp4 && frontOnly)
                why = QStringLiteral(
                    "nur das Cover (Vorderseite) gespeichert, M4A kennt keine "
                    "anderen Bildarten");
        }
        if (title && !why.isEmpty())
            notWritten_.append(title->FileName + QStringLiteral(": ") + why);
        // onTitle is called for every index, a null title included.
        if (onTitle) onTitle(i);
    }
    // Cleared even when files failed; NotWritten keeps the failures.
    modified_ = false;
    return written;
}

QString TCoverPictures::NotWrittenText() const
{
    if (notWritten_.isEmpty()) return {};
    // Shows at most 15 entries: with 20 the notice names 20 titles, lists 15 and ends with "...
    // und 5 weitere".
    constexpr int kShown = 15;
    QStringList shown = notWritten_.mid(0, kShown);
    if (notWritten_.size() > kShown)
        shown.append(QStringLiteral("... und %1 weitere").arg(notWritten_.size() - kShown));
    return QStringLiteral("Die Bilder konnten in %1 Titel nicht gespeichert werden:\n\n")
               .arg(notWritten_.size()) +
           shown.join(QLatin1Char('\n'));
}
