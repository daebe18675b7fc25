#include "TitleTagReader.h"

#include "core/base/Logging.h"

#include "TPlayerTitle.h"
#include "TitleValues.h"

#include <QFile>
#include <QFileInfo>

#include <taglib/aifffile.h>
#include <taglib/asffile.h>
#include <taglib/fileref.h>
#include <taglib/flacfile.h>
#include <taglib/mp4file.h>
#include <taglib/mpegfile.h>
#include <taglib/tpropertymap.h>
#include <taglib/vorbisfile.h>
#include <taglib/wavfile.h>

namespace {

// Opens the file with the reader its extension names, as the import always did by extension.
std::unique_ptr<TagLib::File> OpenByExtension(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    const char* name = native.constData();
    const QString ext = QFileInfo(path).suffix().toLower();
    constexpr auto style = TagLib::AudioProperties::Average;
    std::unique_ptr<TagLib::File> file;
    if (ext == QLatin1String("mp3") || ext == QLatin1String("mp2") || ext == QLatin1String("mp1")) {
        file = std::make_unique<TagLib::MPEG::File>(name, true, style);
    } else if (ext == QLatin1String("ogg")) {
        file = std::make_unique<TagLib::Ogg::Vorbis::File>(name, true, style);
    } else if (ext == QLatin1String("wav")) {
        file = std::make_unique<TagLib::RIFF::WAV::File>(name, true, style);
    } else if (ext == QLatin1String("aif") || ext == QLatin1String("aiff")) {
        file = std::make_unique<TagLib::RIFF::AIFF::File>(name, true, style);
    } else if (ext == QLatin1String("wma")) {
        file = std::make_unique<TagLib::ASF::File>(name, true, style);
    } else if (ext == QLatin1String("m4a")) {
        file = std::make_unique<TagLib::MP4::File>(name, true, style);
    } else if (ext == QLatin1String("flac")) {
        file = std::make_unique<TagLib::FLAC::File>(name, true, style);
    } else {
        file.reset(TagLib::FileRef::create(name, true, style));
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
    QString s = QString::fromStdWString(text.toWString());
    s.replace(QLatin1String("\r\n"), QLatin1String(" "));
    s.replace(QLatin1Char('\r'), QLatin1Char(' '));
    s.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return s.trimmed();
}

// The first value of a property, or "--" when the file has none.
QString Item(const TagLib::PropertyMap& properties, const char* key)
{
    const auto it = properties.find(key);
    if (it == properties.end() || it->second.isEmpty()) return QStringLiteral("--");
    const QString value = OneLine(it->second.front());
    return value.isEmpty() ? QStringLiteral("--") : value;
}

bool IsMissing(const QString& part)
{
    return part.isEmpty() || part.compare(QLatin1String("--")) == 0 ||
           part.compare(QLatin1String("(null)"), Qt::CaseInsensitive) == 0;
}

}  // namespace

bool ReadTitleTags(TPlayerTitle& title, const QString& path)
{
    if (!QFileInfo(path).isFile()) return false;
    title.FileName = path;
    std::unique_ptr<TagLib::File> file;
    try {
        file = OpenByExtension(path);
    } catch (...) {
        Logging::LogCaught(lcTitles(), qPrintable(path));
        file.reset();
    }
    if (!file) return false;

    const QString fileName = QFileInfo(path).fileName();
    try {
        const TagLib::Tag* tag = file->tag();
        if (tag) {
            const TagLib::PropertyMap p = file->properties();
            title.Track = Item(p, "TRACKNUMBER");
            title.Interpret = Item(p, "ARTIST");
            const QString name = Item(p, "TITLE");
            title.Title = IsMissing(name) ? fileName : name;
            title.Genre = Item(p, "GENRE");
            title.Album = Item(p, "ALBUM");
            title.Year = Item(p, "DATE");
            // Taggers disagree where a comment goes: Vorbis files keep it as DESCRIPTION as often
            // as COMMENT, and ID3 comments may carry a description.
            QString comment = Item(p, "COMMENT");
            if (IsMissing(comment)) comment = Item(p, "DESCRIPTION");
            if (IsMissing(comment)) comment = OneLine(tag->comment());
            title.Comment = IsMissing(comment) ? QString() : comment;
            const QString disc = Item(p, "DISCNUMBER");
            title.DiscNumber = IsMissing(disc) ? QString() : disc;
        } else {
            title.Title = fileName;
            title.Interpret.clear();
            title.Album.clear();
        }
        // " | " joins the texts in the database file: a text keeps none inside.
        CleanTagTexts(title);
        title.Length = float(file->audioProperties()->lengthInMilliseconds() / 1000.0);
        title.TagsRead = true;
    } catch (...) {
        Logging::LogCaught(lcTitles(), qPrintable(path));
        title.TagsRead = false;
    }
    return true;
}

std::unique_ptr<TPlayerTitle> MakeTitleFromFile(const QString& path)
{
    auto title = std::make_unique<TPlayerTitle>();
    ReadTitleTags(*title, path);
    if (title->FileName.isEmpty()) title->FileName = path;
    return title;
}
