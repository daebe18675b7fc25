// Writing the tags of one 5-minute MP3: our safe writer (copy, write, check the audio bytes,
// decode, read back, rename) beside a bare TagLib save of the same frames in place, same run.
#include "core/musicdb/TitleTagWriter.h"
#include "core/titles/TPlayerTitle.h"
#include "support/AudioFixtures.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>

namespace {

struct Song {
    QTemporaryDir dir;
    QString path = MakeMusicFile(dir.path(), "song.mp3", 300.0);
};

Song& TheSong()
{
    static Song song;
    return song;
}

void BM_WriteFileTags(benchmark::State& state)
{
    TPlayerTitle title;
    title.FileName = TheSong().path;
    title.Interpret = "Interpret";
    title.Album = "Album";
    title.Note = 4;
    int n = 0;
    for (auto _ : state) {
        title.Title = QStringLiteral("Titel %1").arg(++n);
        if (!WriteFileTags(title)) state.SkipWithError("nicht geschrieben");
    }
}
BENCHMARK(BM_WriteFileTags)->Unit(benchmark::kMillisecond);

void BM_TagLibSaveInPlace(benchmark::State& state)
{
    const QByteArray name = QFile::encodeName(TheSong().path);
    int n = 0;
    for (auto _ : state) {
        TagLib::MPEG::File file(name.constData(), false);
        TagLib::ID3v2::Tag* tag = file.ID3v2Tag(true);
        tag->setTitle(TagLib::String(QStringLiteral("Titel %1").arg(++n).toStdString()));
        tag->setArtist("Interpret");
        tag->setAlbum("Album");
        file.save(TagLib::MPEG::File::AllTags, TagLib::File::StripNone, TagLib::ID3v2::v3);
    }
}
BENCHMARK(BM_TagLibSaveInPlace)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
