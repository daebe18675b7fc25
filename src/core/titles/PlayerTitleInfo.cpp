/*
 * Reads MPEG audio properties and embedded cover pictures from a title's file through TagLib, and
 * builds the display texts of a title: length in milliseconds, rating, last-played time and play
 * time. Each function that takes a title first checks its marker through IsValidTitle. Only the
 * `checkFile` variant touches the disk and updates FileMissing. ReadAudioInfo fills the title's
 * held cover only when it is empty, and TakeCover hands that cover over by swapping it out, so a
 * following TakeCover reads the file again.
 */
#include "PlayerTitleInfo.h"

#include "RatingTexts.h"

#include <QFileInfo>

#include <algorithm>

#include <taglib/attachedpictureframe.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/xingheader.h>

#include <array>
#include <cmath>

namespace {

// ID3v2 picture types, first present wins; type 1 (file icon) never.
constexpr std::array<int, 20> kCoverSearchOrder = {3,  4,  19, 10, 0,  8, 17, 11, 9,  15,
                                                   14, 18, 7,  5,  12, 6, 16, 2,  20, 13};

QByteArray CoverFromTag(TagLib::ID3v2::Tag* tag)
{
    // A file without an ID3v2 tag gives a null tag here, which means no cover.
    if (!tag) return {};
    const TagLib::ID3v2::FrameList& frames = tag->frameListMap()["APIC"];
    // The outer loop runs over picture types, so the search order decides between pictures, not
    // their order in the tag.
    for (int type : kCoverSearchOrder) {
        for (TagLib::ID3v2::Frame* frame : frames) {
            auto* picture = dynamic_cast<TagLib::ID3v2::AttachedPictureFrame*>(frame);
            if (picture && int(picture->type()) == type) {
                const TagLib::ByteVector data = picture->picture();
                return QByteArray(data.data(), int(data.size()));
            }
        }
    }
    return {};
}

TagLib::FileName NativeName(const QString& path)
{
    // The returned pointer points into this per-thread buffer and stays valid only until the next
    // NativeName call on the same thread.
    static thread_local QByteArray local;
    local = QFile::encodeName(path);
    return local.constData();
}

}  // namespace

bool IsValidTitle(TPlayerTitle* title, bool checkFile)
{
    if (!title || !title->HasValidMarker()) return false;
    // Without `checkFile`, FileMissing keeps whatever value it had.
    if (!checkFile) return true;
    const bool exists = QFileInfo(title->FileName).isFile();
    title->FileMissing = !exists;
    return exists;
}

bool IsValidTitle(const TTitleRef& title, bool checkFile)
{
    return IsValidTitle(title.Get(), checkFile);
}

QString ChannelModeText(int mode)
{
    switch (mode) {
        case 0:
            return QStringLiteral("Stereo");
        case 1:
            return QStringLiteral("Joint Stereo");
        case 2:
            return QStringLiteral("Dualchannel");
        case 3:
            return QStringLiteral("Singlechannel");
        default:
            return QStringLiteral("--");
    }
}

void ReadAudioInfo(TPlayerTitle* title)
{
    if (!IsValidTitle(title, false)) return;
    const QFileInfo file(title->FileName);
    // The suffix is compared in lower case, so "MP3" counts too. A missing or non-MP3 file gets
    // fixed placeholder values, while an MP3 that TagLib cannot parse returns below with the
    // fields unchanged.
    if (!file.isFile() || file.suffix().toLower() != QLatin1String("mp3")) {
        title->Bitrate = 0;
        title->SampleRate = 44100;
        title->InfoFlag = false;
        title->ChannelMode = QStringLiteral("--");
        return;
    }
    TagLib::MPEG::File mpeg(NativeName(title->FileName), true, TagLib::AudioProperties::Average);
    if (!mpeg.isValid()) return;
    if (const TagLib::MPEG::Properties* properties = mpeg.audioProperties()) {
        // Negative rates from TagLib are clamped to 0 before the unsigned conversion.
        title->Bitrate = uint32_t(std::max(properties->bitrate(), 0));
        title->SampleRate = uint32_t(std::max(properties->sampleRate(), 0));
        title->InfoFlag = properties->xingHeader() != nullptr;
        title->ChannelMode = ChannelModeText(int(properties->channelMode()));
    }
    if (title->Cover.isEmpty()) title->Cover = CoverFromTag(mpeg.ID3v2Tag(false));
}

QByteArray ReadCoverFromFile(const QString& fileName)
{
    if (!QFileInfo(fileName).isFile()) return {};
    TagLib::MPEG::File mpeg(NativeName(fileName), false);
    if (!mpeg.isValid()) return {};
    return CoverFromTag(mpeg.ID3v2Tag(false));
}

QByteArray TakeCover(TPlayerTitle* title)
{
    if (!IsValidTitle(title, false)) return {};
    if (!title->Cover.isEmpty()) {
        QByteArray held;
        held.swap(title->Cover);
        return held;
    }
    return ReadCoverFromFile(title->FileName);
}

int32_t LengthMs(const TPlayerTitle* title)
{
    if (!title || !title->HasValidMarker()) return 0;
    // Length is in seconds and truncated toward zero, for example 3.2567 s gives 3256 ms.
    return int32_t(std::trunc(double(title->Length) * 1000.0));
}

QString RatingText(TPlayerTitle* title)
{
    if (!IsValidTitle(title, false)) return {};
    return NoteListText(*title);
}

QString LastPlayedText(const TPlayerTitle* title, const QDateTime& now)
{
    // A title that was never played has no last-played text, whatever LastPlay holds.
    if (!title || !title->HasValidMarker() || title->PlayCount <= 0) return {};
    // LastPlay is a day count from 1899-12-30 whose fraction is the time of day. For example, a
    // fraction of .5 gives ms = 43200000, shown as 12:00:00.
    const double days = std::floor(title->LastPlay);
    const auto ms = std::llround((title->LastPlay - days) * 86400000.0);
    const QDate date = QDate(1899, 12, 30).addDays(int64_t(days));
    // Rounding can reach a full day (86400000 ms). The clamp keeps the clock at 23:59:59 instead
    // of wrapping to midnight.
    const QTime time = QTime(0, 0).addMSecs(int(std::min<long long>(ms, 86399999)));
    const QString clock = time.toString(QStringLiteral("hh:mm:ss"));
    if (date == now.date()) return clock;
    const QString day = date.toString(QStringLiteral("dd.MM.yyyy"));
    // An exact midnight shows the date alone.
    return ms == 0 ? day : day + QLatin1Char(' ') + clock;
}

QString PlayTimeText(double seconds)
{
    if (!(seconds > 0)) seconds = 0;  // NaN too
    // The guard keeps a float length such as 0.7 s (0.69999998...) from showing 0.6.
    const qint64 tenths = qint64(std::min(seconds, 1e12) * 10 + 1e-3);
    return QString::asprintf("%02d:%02d.%01d", int(tenths / 600), int(tenths / 10 % 60),
                             int(tenths % 10));
}
