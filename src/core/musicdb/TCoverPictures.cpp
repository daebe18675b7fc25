#include "TCoverPictures.h"

#include "TitleTagWriter.h"
#include "core/base/Logging.h"

#include <QFileInfo>

#include <taglib/attachedpictureframe.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>

namespace {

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
    return tag ? tag->frameList("APIC") : TagLib::ID3v2::FrameList();
}

}  // namespace

const std::array<TCoverKind, kCoverSlotCount>& CoverKinds()
{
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
    slots_ = {};
    modified_ = false;
    const TPlayerTitle* first = titles.empty() ? nullptr : titles.front().Get();
    if (!first || !QFileInfo(first->FileName).isFile()) return;
    try {
        const QByteArray name = QFile::encodeName(first->FileName);
        TagLib::MPEG::File file(name.constData(), false);
        if (!file.isValid()) return;
        const TagLib::ID3v2::FrameList frames = Pictures(file.ID3v2Tag(false));
        for (int slot = 0; slot < kCoverSlotCount; ++slot) {
            for (TagLib::ID3v2::Frame* frame : frames) {
                auto* picture = dynamic_cast<TagLib::ID3v2::AttachedPictureFrame*>(frame);
                if (!picture || int(picture->type()) != CoverKinds()[size_t(slot)].pictureType)
                    continue;
                const TagLib::ByteVector data = picture->picture();
                slots_[size_t(slot)] = QByteArray(data.data(), int(data.size()));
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
    const std::vector<int> filled = FilledSlots();
    const auto edit = [&](const QByteArray& name, bool) -> QString {
        TagLib::MPEG::File file(name.constData(), false);
        if (!file.isValid() || file.readOnly()) return QStringLiteral("keine MPEG-Datei");
        TagLib::ID3v2::Tag* tag = file.ID3v2Tag(true);
        tag->removeFrames("APIC");
        for (int slot : filled) {
            const QByteArray& bytes = slots_[size_t(slot)];
            auto* frame = new TagLib::ID3v2::AttachedPictureFrame;
            frame->setType(
                TagLib::ID3v2::AttachedPictureFrame::Type(CoverKinds()[size_t(slot)].pictureType));
            frame->setMimeType(TagLib::String(MimeType(bytes).toStdString()));
            frame->setPicture(TagLib::ByteVector(bytes.constData(), unsigned(bytes.size())));
            tag->addFrame(frame);
        }
        if (!file.save(TagLib::MPEG::File::ID3v2, TagLib::File::StripNone, TagLib::ID3v2::v3,
                       TagLib::File::DoNotDuplicate)) {
            return QStringLiteral("die Bilder ließen sich nicht schreiben");
        }
        return {};
    };
    const auto check = [&](const QString& copy) -> QString {
        const QByteArray name = QFile::encodeName(copy);
        TagLib::MPEG::File file(name.constData(), false);
        if (Pictures(file.ID3v2Tag(false)).size() != unsigned(filled.size()))
            return QStringLiteral("die Bilder lesen sich nicht zurück");
        return {};
    };
    int written = 0;
    for (int i = 0; i < int(titles.size()); ++i) {
        const TPlayerTitle* title = titles[size_t(i)].Get();
        // The pictures live in ID3v2 tags: only MP3 files carry them here.
        if (title && QFileInfo(title->FileName).isFile() &&
            QFileInfo(title->FileName).suffix().toLower() == QLatin1String("mp3") &&
            EditMp3Safely(title->FileName, edit, check)) {
            ++written;
        }
        if (onTitle) onTitle(i);
    }
    modified_ = false;
    return written;
}
