/*
 * Tests the folder import, which scans a music folder, adds each accepted file to the music
 * database with its tags, saves the database and reports the count as a question. ImportRig builds
 * TFolderImport on a MusicDBRig together with a recording wait window, a progress runner that can
 * request cancel and a settings image. Each test then inspects the database, the asked questions,
 * the wait texts and the settings. Run takes a TImportChoice with the folder, whether to add to
 * the old database and which file types to take. RefreshAll and RefreshTitles read tags again for
 * titles already in the database.
 */
#include "core/musicdb/TFolderImport.h"
#include "core/settings/TIniImage.h"
#include "support/AudioFixtures.h"
#include "support/MusicDBRig.h"
#include "support/QtPrinters.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <QFileInfo>

namespace {

// Requests "Abbruch" after the given number of reported items.
struct CancellingRunner final : ProgressRunner {
    // updates starts at 0 and is incremented before the compare, so -1 never matches and by
    // default nothing is cancelled.
    int cancelAfter = -1;
    bool Run(int maximum, const QString&, ProgressJob job, const Work& work) override
    {
        struct Reporter final : ProgressReporter {
            CancellingRunner& runner;
            int updates = 0;
            Reporter(ProgressJob j, CancellingRunner& r) : ProgressReporter(j), runner(r) {}
            void Update(int, const QString&, const QString&) override
            {
                // Counts every reported item; with cancelAfter 3, the request is made while the
                // third item is being reported.
                if (++updates == runner.cancelAfter) RequestCancel();
            }
            void SetMaximum(int) override {}
        } reporter(job, *this);
        work(reporter);
        // The runner's result tells the import whether cancel was requested during the work.
        return reporter.CancelRequested();
    }
};

struct ImportRig : MusicDBRig {
    RecordingWait wait;
    CancellingRunner runner;
    INI_IMAGE ini;
    // Declared after wait, runner and ini because it binds references to them, and members are
    // constructed in declaration order.
    TFolderImport import{{*db, questions, runner, wait, pump, clock}, ini};
    QString music = dir.filePath("musik");

    // Writes count short tones named t01.mp3, t02.mp3 and so on, titled "Titel 1", "Titel 2" and
    // so on, into music or a subfolder of it. The width 2 and the '0' fill turn 3 into "03".
    void Tones(int count, const QString& sub = {})
    {
        QDir().mkpath(music + sub);
        for (int i = 1; i <= count; ++i) {
            const QString name = QString("t%1.mp3").arg(i, 2, 10, QLatin1Char('0'));
            ASSERT_FALSE(
                MakeToneFile(music + sub, name, 0.2, {{"title", "Titel " + QString::number(i)}})
                    .isEmpty());
        }
    }
    TImportChoice Choice(bool addToOld = true) const
    {
        TImportChoice c;
        c.folder = music;
        c.addToOld = addToOld;
        return c;
    }
};

TEST(TFolderImport, ImportsTagsSavesAndASecondRunAddsNothing)
{
    ImportRig r;
    r.Tones(3);
    // Three more candidates: an empty mp3, an mp3 holding text and a jpg. The first two are
    // imported without read tags, and the jpg is not taken, giving 3 + 2 = 5.
    WriteAll(r.music + "/leer.mp3", {});
    WriteAll(r.music + "/text.mp3", "kein Ton");
    WriteAll(r.music + "/cover.jpg", "x");
    r.import.Run(r.Choice());
    EXPECT_EQ(r.import.Imported(), 5);  // unreadable files keep their path and defaults
    ASSERT_EQ(r.db->Count(), 5);
    EXPECT_EQ(r.db->FindTitle(r.music + "/t02.mp3")->Title, QString("Titel 2"));
    EXPECT_TRUE(r.db->FindTitle(r.music + "/t02.mp3")->TagsRead);
    EXPECT_FALSE(r.db->FindTitle(r.music + "/leer.mp3")->TagsRead);
    ASSERT_FALSE(r.questions.asked.empty());
    EXPECT_EQ(r.questions.asked.back().text, QString("\"5\" Titel wurden Importiert"));
    // last_scan records the rig folder, the parent of musik, not the scanned folder itself.
    EXPECT_EQ(r.ini.Path.last_scan, r.dir.path());
    EXPECT_TRUE(QFileInfo::exists(r.DbPath()));
    EXPECT_EQ(r.wait.texts.first(), QString("Durchsuche Verzeichniss"));
    EXPECT_FALSE(r.wait.open);

    const QByteArray saved = ReadAll(r.DbPath());
    // The saved database is removed so that the second run shows whether it saves again.
    QFile::remove(r.DbPath());
    const size_t asked = r.questions.asked.size();
    r.import.Run(r.Choice());
    EXPECT_EQ(r.import.Imported(), 0);
    EXPECT_FALSE(QFileInfo::exists(r.DbPath()));  // nothing new: nothing saved
    EXPECT_EQ(r.questions.asked.size(), asked);   // and no notice
    EXPECT_FALSE(saved.isEmpty());
}

// FLAC is one more file type: ticked alone, the import takes the tagged FLAC file and nothing
// else, with its tags and length.
TEST(TFolderImport, FlacIsOneMoreFileType)
{
    ImportRig r;
    r.Tones(1);
    ASSERT_FALSE(MakeToneFile(r.music, "lied.flac", 1.5,
                              {{"title", "Flac-Titel"}, {"artist", "Kapelle"}, {"album", "Platte"}})
                     .isEmpty());
    TImportChoice choice = r.Choice();
    // With only FLAC ticked, t01.mp3 is passed over and the database holds one title; the ticked
    // types are also written into the settings image.
    choice.fileTypes.fill(false);
    choice.fileTypes[size_t(FileTypeSwitch::flac)] = true;
    r.import.Run(choice);
    ASSERT_EQ(r.db->Count(), 1);
    const TPlayerTitle* title = r.db->FindTitle(r.music + "/lied.flac");
    ASSERT_TRUE(title);
    EXPECT_TRUE(title->TagsRead);
    EXPECT_EQ(title->Title, QString("Flac-Titel"));
    EXPECT_EQ(title->Interpret, QString("Kapelle"));
    EXPECT_EQ(title->Album, QString("Platte"));
    EXPECT_NEAR(title->Length, 1.5, 0.05);
    EXPECT_TRUE(r.ini.System.FileType(FileTypeSwitch::flac));
    EXPECT_FALSE(r.ini.System.FileType(FileTypeSwitch::mp3));
}

TEST(TFolderImport, CancelAfterTheThirdTitleImportsTwo)
{
    ImportRig r;
    r.Tones(10);
    // Cancel is requested at the third item and confirmed with yes, so that title is not added and
    // two remain.
    r.runner.cancelAfter = 3;
    r.questions.Script(kAnswerYes);  // "Soll das Einlesen ... abgebrochen werden?"
    r.import.Run(r.Choice());
    EXPECT_EQ(r.db->Count(), 2);
    EXPECT_EQ(r.questions.asked.back().text, QString("\"2\" Titel wurden Importiert"));
}

TEST(TFolderImport, ImportPlaylistOnlyIntoAFilledDatabase)
{
    ImportRig r;
    r.ini.System.SaveNewImportAsPlaylist = true;
    r.Tones(2);
    // A new database gets no import playlist even though the setting is on.
    r.import.Run(r.Choice(false));  // a new database: no import playlist
    EXPECT_EQ(r.db->PlaylistCount(), 0);

    // The second run adds the single tone from the subfolder into the filled database. Only this
    // run creates the playlist, named from the rig's clock and holding just the new title.
    r.Tones(1, "/neu");
    DMPlayList* created = nullptr;
    r.import.OnImportPlaylist = [&](DMPlayList& p) { created = &p; };
    r.import.Run(r.Choice(true));
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->Name(), QString("__Imported\\2026\\03 (März)\\05 (14:05:09)"));
    EXPECT_EQ(created->TitleCount(), 1);
    EXPECT_TRUE(ReadAll(r.PlPath()).contains("[__Imported\\2026\\03 (M"));
}

TEST(TFolderImport, CancellingTheScan)
{
    for (const int answer : {kAnswerYes, kAnswerNo}) {
        ImportRig r;
        r.Tones(3);
        r.wait.cancelled = true;  // "Abbrechen" pressed before the first file
        r.questions.Script(answer);
        bool cleared = false;
        // Both answers start a new database, and it is cleared before the cancel question is
        // asked.
        r.db->OnClear = [&] { cleared = true; };
        r.import.Run(r.Choice(false));
        EXPECT_TRUE(cleared);
        EXPECT_EQ(r.questions.asked.front().text,
                  QString("Soll der Vorgang wirklich vorzeitig beendet werden?"));
        EXPECT_EQ(r.questions.asked.front().caption, QString("Achtung"));
        if (answer == kAnswerYes) {
            EXPECT_EQ(r.db->Count(), 0);  // an emptied database stays empty
            EXPECT_EQ(r.db->NewTitleCount(), 0);
            EXPECT_FALSE(r.wait.open);
        } else {
            EXPECT_EQ(r.db->Count(), 3);  // asked once, then the scan went on
            EXPECT_EQ(r.questions.asked.size(), 2u);
        }
    }
}

TEST(TFolderImport, NamesTheFilesCannotHoldAreSkipped)
{
    ImportRig r;
    r.Tones(1);
    // A file name containing a line break is skipped, so only t01.mp3 is imported.
    WriteAll(r.music + "/zwei\nzeilen.mp3", "x");
    r.import.Run(r.Choice());
    EXPECT_EQ(r.db->Count(), 1);
    EXPECT_EQ(r.db->TitleAt(0)->FileName, r.music + "/t01.mp3");
}

TEST(TFolderImport, RefreshReadsTagsAgain)
{
    ImportRig r;
    r.Tones(2);
    r.import.Run(r.Choice());
    r.db->TitleAt(0)->Title = "alt";
    r.db->TitleAt(1)->Title = "alt";
    r.db->TitleAt(1)->Changed = true;
    // Answering no to the refresh question leaves every title as it is.
    r.questions.Script(kAnswerNo);
    r.import.RefreshAll();
    EXPECT_EQ(r.db->TitleAt(0)->Title, QString("alt"));
    r.questions.Script(kAnswerYes);
    r.import.RefreshAll();
    EXPECT_EQ(r.db->TitleAt(0)->Title, QString("Titel 1"));
    // A title still changed: its edit did not reach its file, and the refresh keeps it (and says
    // so) rather than put the old tags back.
    EXPECT_EQ(r.db->TitleAt(1)->Title, QString("alt"));
    EXPECT_TRUE(r.db->TitleAt(1)->Changed);
    EXPECT_TRUE(r.questions.asked.back().text.startsWith("1 Titel wurden nicht neu eingelesen"));
    r.db->TitleAt(1)->Changed = false;
    // With Changed cleared, refreshing that one title reads its file tags back and leaves it
    // unchanged.
    r.import.RefreshTitles({r.db->TitleAt(1)}, 11);
    EXPECT_EQ(r.db->TitleAt(1)->Title, QString("Titel 2"));
    EXPECT_FALSE(r.db->TitleAt(1)->Changed);
}

}  // namespace
