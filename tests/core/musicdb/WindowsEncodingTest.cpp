// Issue 31, mend 1: the operator's files stay readable for the Windows program. A file without a
// mark is read there as Windows-1252, so the files are written that way whenever every character
// fits, otherwise as UTF-8 with a mark; a file read with a mark keeps it. Round trip over an
// import, a rating, a playlist edit and a full save.
#include "core/base/TextEncoding.h"
#include "core/musicdb/TFolderImport.h"
#include "core/settings/TIniImage.h"
#include "support/MusicDBRig.h"
#include "support/QtPrinters.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

namespace {

const QString kCafe = QString::fromUtf8("/musik/Café del Mar/Señorita.mp3");

// The same content in the three encodings the fixtures come in.
QString DatabaseText()
{
    return "[~~HEADER~~]\r\nDateTime=46000.5\r\nCorrectedNotes=1\r\nClearDSP=1\r\n[" + kCafe +
           "]\r\nTAG=0 | Café | Señorita | 0 | 0 | 0 | 0 | 0\r\n"
           "DATA=200.000000 | 3 | 1 | 0.000000 | 0\r\n";
}
QString PlaylistText()
{
    return "[~~LAST~~]\r\nFavorite=1\r\nTitle_0=" + kCafe + "\r\n";
}

struct Fixture {
    const char* name;
    TextEncoding encoding;    // as written into the fixture
    bool ascii;               // the fixture holds only ASCII (a plain file of the old program)
    TextEncoding afterwards;  // as the files are on disk after the round trip
};

class WindowsEncoding : public ::testing::TestWithParam<Fixture> {};

QByteArray Encoded(const QString& text, const Fixture& f)
{
    QString t = text;
    if (f.ascii) t.replace(QString::fromUtf8("é"), "e").replace(QString::fromUtf8("ñ"), "n");
    return *EncodeText(t, f.encoding == TextEncoding::Utf8 ? TextEncoding::Utf8 : f.encoding);
}

TEST_P(WindowsEncoding, SurvivesImportRatingPlaylistEditAndFullSave)
{
    const Fixture& f = GetParam();
    MusicDBRig rig;
    RecordingWait wait;
    INI_IMAGE ini;
    MusicDBRig::Write(rig.DbPath(), Encoded(DatabaseText(), f));
    MusicDBRig::Write(rig.PlPath(), Encoded(PlaylistText(), f));
    rig.db->Load();
    rig.db->LoadPlaylists();
    ASSERT_EQ(rig.db->Count(), 1);

    // Import "Müller.wav".
    const QString music = rig.dir.filePath("Musik");
    WriteAll(music + QString::fromUtf8("/Müller.wav"), "kein Ton");
    TFolderImport import({*rig.db, rig.questions, rig.progress, wait, rig.pump, rig.clock}, ini);
    import.Run(TImportChoice{music + "/", true, ini.System.FileTypes});
    ASSERT_EQ(import.Imported(), 1);
    ASSERT_TRUE(import.Saved());
    const QString muller = music + QString::fromUtf8("/Müller.wav");
    TPlayerTitle* title = rig.db->FindTitle(muller);
    ASSERT_NE(title, nullptr);

    // A rating (section write), a playlist edit (write-through and rewrite), a full save.
    EXPECT_EQ(rig.db->SetNote({title}, 5), 1);
    DMPlayList* last = rig.db->FindPlaylist(u"~~LAST~~");
    ASSERT_NE(last, nullptr);
    last->AddTitle(title, true);
    last->Save(false);
    ASSERT_TRUE(rig.db->Save());

    for (const QString& path : {rig.DbPath(), rig.PlPath()}) {
        SCOPED_TRACE(path.toStdString());
        const QByteArray bytes = MusicDBRig::Read(path);
        const DecodedText decoded = DecodeText(bytes);
        EXPECT_EQ(decoded.encoding, f.afterwards);
        EXPECT_TRUE(decoded.text.contains("[" + (path == rig.DbPath() ? muller : "~~LAST~~")));
        EXPECT_TRUE(decoded.text.contains(muller));
        // Every line ends in CR LF.
        EXPECT_EQ(bytes.count("\r\n"), bytes.count('\n'));
        if (f.afterwards == TextEncoding::Windows1252) {
            // What the Windows program reads: "Müller", not "MÃ¼ller".
            EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
            EXPECT_TRUE(DecodeWindows1252(bytes).contains(muller));
            EXPECT_TRUE(bytes.contains("M\xFCller.wav"));
        } else {
            EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
        }
        if (!f.ascii) {
            EXPECT_TRUE(decoded.text.contains(kCafe));
        }
    }
    rig.Reopen();
    rig.db->Load();
    rig.db->LoadPlaylists();
    ASSERT_NE(rig.db->FindTitle(muller), nullptr);
    EXPECT_EQ(rig.db->FindTitle(muller)->Note, 5);
    EXPECT_EQ(rig.db->FindPlaylist(u"~~LAST~~")->TitleCount(), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, WindowsEncoding,
    ::testing::Values(
        Fixture{"Windows1252CrLf", TextEncoding::Windows1252, false, TextEncoding::Windows1252},
        Fixture{"Ascii", TextEncoding::Utf8, true, TextEncoding::Windows1252},
        Fixture{"Utf8WithoutMark", TextEncoding::Utf8, false, TextEncoding::Windows1252},
        Fixture{"Utf8WithMark", TextEncoding::Utf8Bom, false, TextEncoding::Utf8Bom}),
    [](const auto& info) { return std::string(info.param.name); });

// A new data folder: the first import writes both files for the Windows reader; a name that
// Windows-1252 cannot hold makes them UTF-8 with a mark instead of losing it.
TEST(WindowsEncodingNew, NewFilesAreWindows1252UnlessACharacterDoesNotFit)
{
    for (const bool wide : {false, true}) {
        MusicDBRig rig;
        RecordingWait wait;
        INI_IMAGE ini;
        ini.System.SaveNewImportAsPlaylist = true;
        const QString music = rig.dir.filePath("Musik");
        const QString name =
            wide ? QString::fromUtf8("/東京.wav") : QString::fromUtf8("/Müller.wav");
        WriteAll(music + name, "kein Ton");
        WriteAll(music + "/b.wav", "kein Ton");
        rig.Add("/alt/a.wav");  // a database to add to, so an import playlist is written
        TFolderImport import({*rig.db, rig.questions, rig.progress, wait, rig.pump, rig.clock},
                             ini);
        import.Run(TImportChoice{music + "/", true, ini.System.FileTypes});
        ASSERT_EQ(import.Imported(), 2);
        for (const QString& path : {rig.DbPath(), rig.PlPath()}) {
            const QByteArray bytes = MusicDBRig::Read(path);
            ASSERT_FALSE(bytes.isEmpty()) << path.toStdString();
            EXPECT_EQ(DecodeText(bytes).encoding,
                      wide ? TextEncoding::Utf8Bom : TextEncoding::Windows1252);
            EXPECT_TRUE(DecodeText(bytes).text.contains(music + name));
        }
    }
}

}  // namespace
