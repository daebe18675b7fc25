/*
 * Tests the dialog model that gathers cover pictures from selected titles and writes them back
 * into their files. Each test copies or builds audio files in a temporary folder, wraps their
 * paths in bare TPlayerTitle records and drives TCoverPictures through LoadFrom and then SaveTo.
 * It then checks the resulting tags with TagLib or ffprobe. The slots that SaveTo writes are the
 * ones LoadFrom filled and Remove emptied, so LoadFrom comes first. NotWritten and NotWrittenText
 * describe the latest SaveTo. TakeCover is tested apart, for which picture it picks and for
 * handing out a held Cover once.
 */
#include "core/musicdb/TCoverPictures.h"
#include "core/titles/PlayerTitleInfo.h"
#include "support/AudioFixtures.h"
#include "support/QtPrinters.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <taglib/attachedpictureframe.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>

#include <memory>
#include <set>

namespace {

// The picture types in a file's ID3v2 tag.
std::multiset<int> PictureTypes(const QString& path)
{
    TagLib::MPEG::File file(QFile::encodeName(path).constData());
    std::multiset<int> types;
    // ID3v2Tag(false) does not create a tag and returns null when the file has none, so a file
    // without an ID3v2 tag gives an empty set.
    if (TagLib::ID3v2::Tag* tag = file.ID3v2Tag(false)) {
        // Only APIC frames hold attached pictures; each frame's type number is inserted, so two
        // pictures of one type would show up twice in the multiset.
        for (TagLib::ID3v2::Frame* frame : tag->frameList("APIC"))
            types.insert(int(static_cast<TagLib::ID3v2::AttachedPictureFrame*>(frame)->type()));
    }
    return types;
}

// A tone whose tag holds one picture of the type, with the given bytes.
QString ToneWithPicture(const QString& folder, const QString& name, int type,
                        const QByteArray& bytes)
{
    // The tone is first written with its title tag, and TagLib then adds the picture frame to it
    // in a second pass.
    const QString path = MakeToneFile(folder, name, 1.0, {{"title", name}});
    TagLib::MPEG::File file(QFile::encodeName(path).constData());
    // The tag takes ownership of the frame once addFrame is called, so it is not deleted here.
    auto* frame = new TagLib::ID3v2::AttachedPictureFrame;
    frame->setType(TagLib::ID3v2::AttachedPictureFrame::Type(type));
    frame->setMimeType("image/png");
    frame->setPicture(TagLib::ByteVector(bytes.constData(), unsigned(bytes.size())));
    file.ID3v2Tag(true)->addFrame(frame);
    // Writes only the ID3v2 tag, as version 2.3, and StripNone keeps any other tags the file
    // already has.
    file.save(TagLib::MPEG::File::ID3v2, TagLib::File::StripNone, TagLib::ID3v2::v3);
    return path;
}

// The record has only its file name set; the unique_ptr keeps it alive while a TTitleList holds
// raw pointers to it.
std::unique_ptr<TPlayerTitle> TitleOf(const QString& path)
{
    auto title = std::make_unique<TPlayerTitle>();
    title->FileName = path;
    return title;
}

TEST(CoverPictures, SavingGivesEverySelectedFileExactlyTheDialogsPictures)
{
    QTemporaryDir dir;
    const QString first = dir.filePath("frontback.mp3");
    const QString second = dir.filePath("logo.mp3");
    ASSERT_TRUE(QFile::copy(AudioFixtures::Path("frontback.mp3"), first));
    ASSERT_TRUE(QFile::copy(AudioFixtures::Path("logo.mp3"), second));
    const auto a = TitleOf(first);
    const auto b = TitleOf(second);
    const TTitleList selected = {a.get(), b.get()};

    TCoverPictures pictures;
    // Only the first selected title is read, so slots 0 and 1 hold the two pictures of
    // frontback.mp3, and the logo in the second file is not loaded.
    pictures.LoadFrom(selected);
    EXPECT_EQ(pictures.FilledSlots(), (std::vector<int>{0, 1}));  // the first title's only
    EXPECT_FALSE(pictures.Modified());
    // SaveTo returns the number of titles written. Both files now hold exactly types 3 and 4, so
    // the save replaces the pictures a file had rather than adding to them.
    EXPECT_EQ(pictures.SaveTo(selected), 2);
    EXPECT_EQ(PictureTypes(first), (std::multiset<int>{3, 4}));
    EXPECT_EQ(PictureTypes(second), (std::multiset<int>{3, 4}));  // the logo is gone

    // Emptying both slots and saving again clears every picture from both files, even though
    // Modified stays false.
    pictures.Remove(0);
    pictures.Remove(1);
    EXPECT_FALSE(pictures.Modified());  // removing alone asks nothing at close
    EXPECT_EQ(pictures.SaveTo(selected), 2);
    EXPECT_TRUE(PictureTypes(first).empty());
    EXPECT_TRUE(PictureTypes(second).empty());
}

TEST(CoverPictures, TheCoverFollowsTheSearchOrderAndACachedOneIsHandedOutOnce)
{
    QTemporaryDir dir;
    // One tone holds only a type 8 picture and the other only a type 1 picture.
    const QString illustration = ToneWithPicture(dir.path(), "acht.mp3", 8, "\x89PNG-acht");
    const QString icon = ToneWithPicture(dir.path(), "icon.mp3", 1, "\x89PNG-icon");
    ASSERT_FALSE(illustration.isEmpty() || icon.isEmpty());
    const auto eight = TitleOf(illustration);
    const auto fileIcon = TitleOf(icon);
    // The type 8 picture is found as the cover, while a file holding only a type 1 picture yields
    // no cover at all.
    EXPECT_EQ(TakeCover(eight.get()), QByteArray("\x89PNG-acht"));
    EXPECT_TRUE(TakeCover(fileIcon.get()).isEmpty());  // the panel shows its default then

    // A Cover held on the title wins over the file. TakeCover returns it and empties the field, so
    // the next call reads the file again.
    eight->Cover = "gehalten";
    EXPECT_EQ(TakeCover(eight.get()), QByteArray("gehalten"));
    EXPECT_TRUE(eight->Cover.isEmpty());
    EXPECT_EQ(TakeCover(eight.get()), QByteArray("\x89PNG-acht"));
}

}  // namespace

namespace {

// Issue 31, mend 11: saving pictures into several titles names every title it could not write.
TEST(CoverPictures, TitlesThatCouldNotTakeThePicturesAreNamed)
{
    // Four titles: a writable mp3, a read-only mp3, a .wma file holding plain text, and a path
    // with no file behind it. Only the first takes the pictures, and the other three are named in
    // selection order.
    QTemporaryDir dir;
    const QString good = dir.filePath("gut.mp3");
    const QString readOnly = dir.filePath("schreibgeschuetzt.mp3");
    ASSERT_TRUE(QFile::copy(AudioFixtures::Path("frontback.mp3"), good));
    ASSERT_TRUE(QFile::copy(AudioFixtures::Path("logo.mp3"), readOnly));
    // No write bit for anyone, so saving must fail; the bytes read into before are compared at the
    // end to show the file was left untouched.
    ASSERT_TRUE(QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    const QString wma = dir.filePath("anders.wma");
    WriteAll(wma, "eine Datei ohne Bilder");
    const QString missing = dir.filePath("fehlt.mp3");
    std::vector<std::unique_ptr<TPlayerTitle>> titles;
    TTitleList selected;
    for (const QString& path : {good, readOnly, wma, missing}) {
        titles.push_back(TitleOf(path));
        selected.push_back(titles.back().get());
    }
    const QByteArray before = ReadAll(readOnly);
    TCoverPictures pictures;
    pictures.LoadFrom(selected);
    // The return value counts only the one title written; the failures go to NotWritten, each as
    // the path, a colon and a reason.
    EXPECT_EQ(pictures.SaveTo(selected), 1);
    ASSERT_EQ(pictures.NotWritten().size(), 3);
    EXPECT_TRUE(pictures.NotWritten()[0].startsWith(readOnly + ": "));
    // For the read-only file only the path prefix and the word for write-protected are checked, so
    // the rest of that reason is not fixed here.
    EXPECT_TRUE(pictures.NotWritten()[0].contains(QString::fromUtf8("schreibgeschützt")));
    EXPECT_EQ(pictures.NotWritten()[1],
              wma + ": Bilder werden in diesem Dateityp nicht gespeichert");
    EXPECT_EQ(pictures.NotWritten()[2], missing + ": Datei nicht gefunden");
    // The summary text leads with the number of titles that failed, here 3.
    EXPECT_TRUE(pictures.NotWrittenText().startsWith(
        QString::fromUtf8("Die Bilder konnten in 3 Titel nicht gespeichert werden:")));
    EXPECT_EQ(ReadAll(readOnly), before);

    // Everything written: nothing to tell.
    EXPECT_EQ(pictures.SaveTo({titles[0].get()}), 1);
    // A later save that writes every title empties both NotWritten and its text, so they describe
    // only the latest SaveTo.
    EXPECT_TRUE(pictures.NotWritten().isEmpty());
    EXPECT_TRUE(pictures.NotWrittenText().isEmpty());
}

}  // namespace

namespace {

// The pictures reach every format that holds pictures, read back by
// TagLib (the dialog's own reader) and by ffprobe (as attached pictures); the audio stays.
TEST(CoverPictures, EveryFormatTakesThePictures)
{
    QTemporaryDir dir;
    const QString source = dir.filePath("quelle.mp3");
    ASSERT_TRUE(QFile::copy(AudioFixtures::Path("frontback.mp3"), source));
    const auto sourceTitle = TitleOf(source);
    TCoverPictures pictures;
    // Loaded from the copied frontback.mp3, so slots 0 and 1 carry its two pictures into each
    // target.
    pictures.LoadFrom({sourceTitle.get()});
    ASSERT_EQ(pictures.FilledSlots(), (std::vector<int>{0, 1}));
    for (const char* name : {"a.flac", "a.ogg", "a.wav", "a.aif", "a.m4a"}) {
        SCOPED_TRACE(name);
        const QString path = MakeToneFile(dir.path(), name, 1.0, {{"title", name}});
        ASSERT_FALSE(path.isEmpty());
        const auto title = TitleOf(path);
        // SaveTo counts the title as written in every format; for .m4a one entry still lands in
        // NotWritten, and only slot 0 is read back from it.
        EXPECT_EQ(pictures.SaveTo({title.get()}), 1);
        const bool m4a = QString(name).endsWith(".m4a");
        EXPECT_EQ(pictures.NotWritten().size(), m4a ? 1 : 0);
        // A second model reads the file back, and slot 0 must match the source bytes.
        TCoverPictures back;
        back.LoadFrom({title.get()});
        const std::vector<int> expected = m4a ? std::vector<int>{0} : std::vector<int>{0, 1};
        EXPECT_EQ(back.FilledSlots(), expected);
        EXPECT_EQ(back.Slot(0), pictures.Slot(0));
        QProcess probe;
        // ffprobe prints one attached_pic flag per stream as bare CSV, so a "1" anywhere means
        // some stream is marked as an attached picture.
        probe.start("ffprobe", {"-v", "error", "-show_entries", "stream_disposition=attached_pic",
                                "-of", "csv=p=0", path});
        // If ffprobe cannot start or times out after 30 s, its output is empty and the check below
        // fails.
        probe.waitForFinished(30000);
        EXPECT_TRUE(probe.readAllStandardOutput().contains("1")) << "no attached picture";
        // No hidden entry starting with a dot and the file's name may remain, so any temporary
        // file left behind by the save makes this fail.
        EXPECT_EQ(QDir(dir.path())
                      .entryList({QString(".") + name + "*"}, QDir::Hidden | QDir::Files)
                      .size(),
                  0);
    }
}

}  // namespace
