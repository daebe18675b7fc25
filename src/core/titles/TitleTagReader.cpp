#include "TitleTagReader.h"

#include "core/base/Logging.h"

#include "TPlayerTitle.h"
#include "TagFileStream.h"
#include "TagLibText.h"
#include "TitleValues.h"

#include <QFile>
#include <QFileInfo>

#include <taglib/aifffile.h>
#include <taglib/asffile.h>
#include <taglib/fileref.h>
#include <taglib/flacfile.h>
#include <taglib/id3v2framefactory.h>
#include <taglib/mp4file.h>
#include <taglib/mpegfile.h>
#include <taglib/tpropertymap.h>
#include <taglib/vorbisfile.h>
#include <taglib/wavfile.h>

namespace {

// What QFileInfo gives for a path, without building one per file.
QStringView Suffix(QStringView path)
{
    const QStringView name = FileNamePart(path);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QStringView() : name.sliced(dot + 1);
}

// Opens the file with the reader its extension names, as the import always did by extension.
std::unique_ptr<TagLib::File> OpenByExtension(TTagFileStream& stream, const QString& path)
{
    const QString ext = Suffix(path).toString().toLower();
    constexpr auto style = TagLib::AudioProperties::Average;
    auto* const frames = TagLib::ID3v2::FrameFactory::instance();
    std::unique_ptr<TagLib::File> file;
    if (ext == QLatin1String("mp3") || ext == QLatin1String("mp2") || ext == QLatin1String("mp1")) {
        file = std::make_unique<TagLib::MPEG::File>(&stream, frames, true, style);
    } else if (ext == QLatin1String("ogg")) {
        file = std::make_unique<TagLib::Ogg::Vorbis::File>(&stream, true, style);
    } else if (ext == QLatin1String("wav")) {
        file = std::make_unique<TagLib::RIFF::WAV::File>(&stream, true, style);
    } else if (ext == QLatin1String("aif") || ext == QLatin1String("aiff")) {
        file = std::make_unique<TagLib::RIFF::AIFF::File>(&stream, true, style);
    } else if (ext == QLatin1String("wma")) {
        file = std::make_unique<TagLib::ASF::File>(&stream, true, style);
    } else if (ext == QLatin1String("m4a")) {
        file = std::make_unique<TagLib::MP4::File>(&stream, true, style);
    } else if (ext == QLatin1String("flac")) {
        file = std::make_unique<TagLib::FLAC::File>(&stream, frames, true, style);
    } else {
        file.reset(TagLib::FileRef::create(stream.name(), true, style));
    }
    // Readers accept files without a single audio frame; those are no audio stream.
    if (!file || !file->isValid() || !file->audioProperties() ||
        file->audioProperties()->sampleRate() <= 0 || file->audioProperties()->channels() <= 0) {
        return nullptr;
    }
    return file;
}

QString OneLine(const TagLib::String& text)
{
    QString s = FromTagLibText(text);
    s.replace(QLatin1String("\r\n"), QLatin1String(" "));
    s.replace(QLatin1Char('\r'), QLatin1Char(' '));
    s.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return s.trimmed();
}

// The first value of a property, or "--" when the file has none.
QString Item(const TagLib::StringList* values)
{
    if (!values || values->isEmpty()) return QStringLiteral("--");
    const QString value = OneLine(values->front());
    return value.isEmpty() ? QStringLiteral("--") : value;
}

// The properties a record takes, found in one pass over the map (its keys are upper case)
// rather than by a lookup each, which builds and upper-cases a key every time.
struct TagItems {
    const TagLib::StringList* track = nullptr;
    const TagLib::StringList* artist = nullptr;
    const TagLib::StringList* title = nullptr;
    const TagLib::StringList* genre = nullptr;
    const TagLib::StringList* album = nullptr;
    const TagLib::StringList* date = nullptr;
    const TagLib::StringList* comment = nullptr;
    const TagLib::StringList* description = nullptr;
    const TagLib::StringList* disc = nullptr;

    explicit TagItems(const TagLib::PropertyMap& properties)
    {
        const std::pair<const char*, const TagLib::StringList**> wanted[] = {
            {"TRACKNUMBER", &track}, {"ARTIST", &artist},
            {"TITLE", &title},       {"GENRE", &genre},
            {"ALBUM", &album},       {"DATE", &date},
            {"COMMENT", &comment},   {"DESCRIPTION", &description},
            {"DISCNUMBER", &disc},
        };
        for (auto it = properties.begin(); it != properties.end(); ++it) {
            for (const auto& [key, target] : wanted) {
                if (it->first == key) {
                    *target = &it->second;
                    break;
                }
            }
        }
    }
};

bool IsMissing(const QString& part)
{
    return part.isEmpty() || part.compare(QLatin1String("--")) == 0 ||
           part.compare(QLatin1String("(null)"), Qt::CaseInsensitive) == 0;
}

}  // namespace

void ReadTitleTags(TTitleTags& tags, const QString& path)
{
    tags = TTitleTags();
    tags.path = path;
    // The stream outlives the reader that reads through it.
    TTagFileStream stream(path);
    if (!stream.IsRegularFile()) {
        // A file that exists but cannot be opened (no right to read) still names the record.
        tags.fileExists = !stream.isOpen() && QFileInfo(path).isFile();
        tags.state = tags.fileExists ? TTitleTags::State::NotAudio : TTitleTags::State::Missing;
        return;
    }
    tags.fileExists = true;
    tags.state = TTitleTags::State::NotAudio;
    std::unique_ptr<TagLib::File> file;
    try {
        file = OpenByExtension(stream, path);
    } catch (...) {
        Logging::LogCaught(lcTitles(), qPrintable(path));
        file.reset();
    }
    if (!file) return;

    const QString fileName = FileNamePart(path).toString();
    try {
        const TagLib::Tag* tag = file->tag();
        tags.hasTag = tag != nullptr;
        if (tag) {
            const TagLib::PropertyMap p = file->properties();
            const TagItems items(p);
            tags.Track = Item(items.track);
            tags.Interpret = Item(items.artist);
            const QString name = Item(items.title);
            tags.Title = IsMissing(name) ? fileName : name;
            tags.Genre = Item(items.genre);
            tags.Album = Item(items.album);
            tags.Year = Item(items.date);
            // Taggers disagree where a comment goes: Vorbis files keep it as DESCRIPTION as often
            // as COMMENT, and ID3 comments may carry a description.
            QString comment = Item(items.comment);
            if (IsMissing(comment)) comment = Item(items.description);
            if (IsMissing(comment)) comment = OneLine(tag->comment());
            tags.Comment = IsMissing(comment) ? QString() : comment;
            const QString disc = Item(items.disc);
            tags.DiscNumber = IsMissing(disc) ? QString() : disc;
            // " | " joins the texts in the database file: a text keeps none inside.
            for (QString* text : {&tags.Track, &tags.Interpret, &tags.Title, &tags.Genre,
                                  &tags.Album, &tags.Year, &tags.Comment})
                *text = CleanTagText(std::move(*text));
            tags.DiscNumber = CleanTagText(std::move(tags.DiscNumber), true);
        } else {
            tags.Title = CleanTagText(fileName);
        }
        tags.Length = float(file->audioProperties()->lengthInMilliseconds() / 1000.0);
        tags.state = TTitleTags::State::Read;
    } catch (...) {
        Logging::LogCaught(lcTitles(), qPrintable(path));
        tags.state = TTitleTags::State::Failed;
    }
}

bool ApplyTitleTags(TPlayerTitle& title, TTitleTags&& tags)
{
    if (tags.fileExists) title.FileName = tags.path;
    switch (tags.state) {
        case TTitleTags::State::Missing:
        case TTitleTags::State::NotAudio:
            return false;
        case TTitleTags::State::Failed:
            title.TagsRead = false;
            return true;
        case TTitleTags::State::Read:
            break;
    }
    if (tags.hasTag) {
        title.Track = std::move(tags.Track);
        title.Interpret = std::move(tags.Interpret);
        title.Title = std::move(tags.Title);
        title.Genre = std::move(tags.Genre);
        title.Album = std::move(tags.Album);
        title.Year = std::move(tags.Year);
        title.Comment = std::move(tags.Comment);
        title.DiscNumber = std::move(tags.DiscNumber);
    } else {
        title.Title = std::move(tags.Title);
        title.Interpret.clear();
        title.Album.clear();
        // The fields the file did not name keep the record's texts, cleaned as read ones are.
        CleanTagTexts(title);
    }
    title.Length = tags.Length;
    title.TagsRead = true;
    return true;
}

bool ReadTitleTags(TPlayerTitle& title, const QString& path)
{
    TTitleTags tags;
    ReadTitleTags(tags, path);
    return ApplyTitleTags(title, std::move(tags));
}

std::unique_ptr<TPlayerTitle> MakeTitleFromFile(const QString& path)
{
    auto title = std::make_unique<TPlayerTitle>();
    ReadTitleTags(*title, path);
    if (title->FileName.isEmpty()) title->FileName = path;
    return title;
}
