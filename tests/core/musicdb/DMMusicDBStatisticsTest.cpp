/*
 * Tests play counting, the per-run statistics playlist, rating changes, run playlist names, rating
 * texts, and exporting and importing title details. The database runs against a MusicDBRig whose
 * clock, question script and progress runner are test doubles. Names of run playlists and the
 * export header time come from the rig clock, whose start time is the same in every rig, so the
 * expected strings are fixed. Several tests save, reopen and load again to show that changes reach
 * the files.
 */
#include "core/base/DateTimeValue.h"
#include "core/musicdb/RunPlaylistName.h"
#include "core/titles/RatingTexts.h"
#include "support/MusicDBRig.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

TEST(Statistics, CountPlayRecordsWritesTheSectionAndListsEveryPlay)
{
    MusicDBRig rig;
    TPlayerTitle* a = rig.Add("/m/a.mp3", "A");
    TPlayerTitle* b = rig.Add("/m/b.mp3", "B");
    rig.db->CorrectedNotes = true;
    ASSERT_TRUE(rig.db->Save());
    QStringList events;
    // The hooks record the order of playlist notifications, and each change notice carries the
    // entry count.
    rig.db->OnPlaylistAdded = [&](DMPlayList& p) { events << "added " + p.Name(); };
    rig.db->OnPlaylistChanged = [&](DMPlayList& p) {
        events << QString("changed %1").arg(p.TitleCount());
    };
    int played = 0;
    a->OnPlayed = [&](TPlayerTitle& t) {
        ++played;
        EXPECT_EQ(&t, a);
    };

    rig.db->CountPlay(*a);
    // The later plays happen after the clock moves on.
    rig.clock.Advance(60 * 60 * 1000);
    rig.db->CountPlay(*b);
    rig.db->CountPlay(*a);

    const QString name = QStringLiteral("__Statistik\\2026\\03 (März)\\05 (14:05:09)");
    // The playlist name comes from the first play's time alone; the later plays only change it,
    // bringing it to 1, 2 and then 3 entries.
    EXPECT_EQ(events, (QStringList{"added " + name, "changed 1", "changed 2", "changed 3"}));
    // OnPlayed fires only for the record it is set on, once per play of a.
    EXPECT_EQ(played, 2);
    EXPECT_EQ(a->PlayCount, 2);
    // LastPlay takes the clock's time at the most recent play, after the advance.
    EXPECT_DOUBLE_EQ(a->LastPlay, ToDateTimeValue(rig.clock.Now()));
    // The statistics playlist is kept out of the list.
    EXPECT_EQ(rig.db->PlaylistCount(), 0) << "the run's statistics playlist stays out of the list";

    // Its section is appended write-through, keyed from one, with no Favorite line.
    EXPECT_TRUE(
        MusicDBRig::Text(rig.PlPath())
            .endsWith("[" + name + "]\nTitle_1=/m/a.mp3\nTitle_2=/m/b.mp3\nTitle_3=/m/a.mp3\n"));
    // After reopening, the play counts come back from the saved database.
    rig.Reopen().Load();
    EXPECT_EQ(rig.db->FindTitle(u"/m/a.mp3")->PlayCount, 2);
    EXPECT_EQ(rig.db->FindTitle(u"/m/b.mp3")->PlayCount, 1);
    rig.db->LoadPlaylists();
    // A later load finds the run's section like any other playlist.
    ASSERT_NE(rig.db->FindPlaylist(name), nullptr) << "the next start loads it like any playlist";
    EXPECT_EQ(rig.db->FindPlaylist(name)->TitleCount(), 3);
}

TEST(Statistics, APlayOfAFileFromOutsideTheCatalogueWritesNoSection)
{
    MusicDBRig rig;
    rig.Add("/m/a.mp3");
    ASSERT_TRUE(rig.db->Save());
    const QByteArray before = MusicDBRig::Read(rig.DbPath());
    // This record is marked temporary and is not in the catalogue.
    TPlayerTitle outside;
    outside.FileName = "/tmp/dropped.mp3";
    outside.Temporary = true;
    // Its count still rises and it joins the statistics playlist in memory, but the database file
    // keeps the same bytes.
    rig.db->CountPlay(outside);
    EXPECT_EQ(outside.PlayCount, 1);
    EXPECT_EQ(MusicDBRig::Read(rig.DbPath()), before);
    EXPECT_EQ(rig.db->StatisticsPlaylist->TitleCount(), 1);
}

TEST(Statistics, RunPlaylistNamesPadAndUseGermanMonths)
{
    // The name is the prefix, the year, the two-digit month with its name, then the two-digit day
    // with the time, joined by backslashes.
    EXPECT_EQ(RunPlaylistName("__Imported", QDateTime(QDate(2009, 12, 1), QTime(0, 0, 7))),
              QStringLiteral("__Imported\\2009\\12 (Dezember)\\01 (00:00:07)"));
    EXPECT_EQ(GermanMonthName(5), "Mai");
    // A month outside 1..12 gives an empty name.
    EXPECT_EQ(GermanMonthName(13), "");
}

TEST(Statistics, InvertRatingsSwapsTheScaleEnds)
{
    MusicDBRig rig;
    // Paths /m/0 to /m/7 sort by digit, so TitleAt(i) carries note i-1.
    for (int note = -1; note <= 6; ++note)
        rig.Add(QString("/m/%1.mp3").arg(note + 1))->Note = int8_t(note);
    rig.db->InvertRatings();
    std::vector<int> notes;
    for (int i = 0; i < rig.db->Count(); ++i) notes.push_back(rig.db->TitleAt(i)->Note);
    // Only notes 1..5 swap, as 6 minus the note (1 becomes 5, 3 stays 3); -1, 0 and 6 are left
    // alone.
    EXPECT_EQ(notes, (std::vector<int>{-1, 0, 5, 4, 3, 2, 1, 6}));
}

TEST(Statistics, ResetStatisticsKeepsRatingsAndSavesInFull)
{
    MusicDBRig rig;
    TPlayerTitle* a = rig.Add("/m/a.mp3");
    a->PlayCount = 9;
    a->LastPlay = 46000.5;
    a->Note = 4;
    a->Favorit = true;
    // Play count and last play are cleared, note and favourite are kept, and the database is
    // written.
    ASSERT_TRUE(rig.db->ResetStatistics());
    EXPECT_EQ(a->PlayCount, 0);
    EXPECT_EQ(a->LastPlay, 0);
    // The fields of the DATA line run length, note, play count, last play and favourite, which are
    // 0, 4, 0, 0 and 1 here.
    EXPECT_TRUE(MusicDBRig::Text(rig.DbPath()).contains("DATA=0.000000 | 4 | 0 | 0.000000 | 1\n"));
}

TEST(Statistics, TitleDetailsTravelByFileNameToOtherFolders)
{
    MusicDBRig rig;
    TPlayerTitle* a = rig.Add("/old/a.mp3");
    a->Length = 200;
    a->Note = 5;
    a->PlayCount = 12;
    a->LastPlay = 46000.25;
    a->Favorit = true;
    rig.Add("/old/zz.mp3")->PlayCount = 3;
    const QString eti = rig.dir.filePath("details.eti");
    ASSERT_TRUE(rig.db->ExportTitleDetails(eti));
    // The first caption reports the first of the two titles.
    EXPECT_EQ(rig.progress.last->Job(), ProgressJob::ExportDetails);
    EXPECT_EQ(rig.progress.last->captions.first(),
              QStringLiteral("Exportiere Titel-Details ... 1 von 2"));
    const QString text = MusicDBRig::Text(eti);
    // The header's time comes from the rig clock, and each title gets a section named by its full
    // path.
    EXPECT_TRUE(
        text.startsWith("[~~HEADER~~]\nDateTime=46086.586910\n[/old/a.mp3]\n"
                        "DATA=200.000000 | 5 | 12 | 46000.250000 | 1\n"));

    MusicDBRig other;
    TPlayerTitle* moved = other.Add("/new/place/a.mp3");
    // Both a.mp3 titles share a file name in different folders.
    TPlayerTitle* second = other.Add("/other/a.mp3");
    TPlayerTitle* unrelated = other.Add("/new/b.mp3");
    // The script answers Yes to the overwrite question.
    other.questions.Script(kAnswerYes);
    ASSERT_TRUE(other.db->ImportTitleDetails(eti));
    EXPECT_EQ(
        other.questions.asked.back().text,
        QStringLiteral("Wollen Sie wirklich alle bestehenden Zusatzinformationen überschreiben?"));
    EXPECT_EQ(moved->PlayCount, 12);
    EXPECT_EQ(moved->Note, 5);
    EXPECT_TRUE(moved->Favorit);
    // Import matches by file name only; /new/place/a.mp3 sorts before /other/a.mp3, so only it
    // receives the details.
    EXPECT_EQ(second->PlayCount, 0) << "only the first title of that name in path order";
    EXPECT_EQ(unrelated->PlayCount, 0);
    EXPECT_TRUE(QFile::exists(other.DbPath())) << "saved in full afterwards";

    // Answering No makes the import return false and change nothing.
    other.questions.Script(kAnswerNo);
    moved->PlayCount = 1;
    EXPECT_FALSE(other.db->ImportTitleDetails(eti));
    EXPECT_EQ(moved->PlayCount, 1);
}

TEST(Statistics, ExportAsksBeforeOverwritingAndKeepsWhatACancelCollected)
{
    MusicDBRig rig;
    for (int i = 0; i < 4; ++i) rig.Add(QString("/m/%1.mp3").arg(i));
    const QString eti = rig.dir.filePath("details.eti");
    MusicDBRig::Write(eti, "keep");
    EXPECT_FALSE(rig.db->ExportTitleDetails(eti));  // the script answers No
    // The existing file is left as it was.
    EXPECT_EQ(MusicDBRig::Read(eti), "keep");
    EXPECT_EQ(rig.questions.asked.back().text,
              QStringLiteral("Die Datei existiert bereits! Wollen Sie diese überschreiben?"));

    // Cancel after the second title, confirmed with Yes.
    rig.questions.Script(kAnswerYes);
    rig.questions.Script(kAnswerYes);
    // The runner calls work directly, and its reporter requests a cancel on the second update.
    struct CancellingRunner final : ProgressRunner {
        bool Run(int, const QString&, ProgressJob job, const Work& work) override
        {
            struct R final : ProgressReporter {
                using ProgressReporter::ProgressReporter;
                int updates = 0;
                void Update(int, const QString&, const QString&) override
                {
                    if (++updates == 2) RequestCancel();
                }
                void SetMaximum(int) override {}
            } reporter(job);
            work(reporter);
            return true;
        }
    } runner;
    // A separate database built with this runner gets the same four titles through the
    // add-and-commit path.
    DMMusicDB db(TMusicDBServices{&rig.questions, &runner, &rig.pump, &rig.clock});
    for (int i = 0; i < 4; ++i) {
        auto r = std::make_unique<TPlayerTitle>();
        r->FileName = QString("/m/%1.mp3").arg(i);
        db.AddTitle(r);
    }
    db.CommitNewTitles();
    // The export still succeeds and keeps what it wrote before the cancel: titles 0 and 1, but not
    // 2.
    ASSERT_TRUE(db.ExportTitleDetails(eti));
    const QString text = MusicDBRig::Text(eti);
    EXPECT_TRUE(text.contains("[/m/1.mp3]"));
    EXPECT_FALSE(text.contains("[/m/2.mp3]"));
}

}  // namespace

namespace {

TEST(Statistics, RatingFiveSelectedRowsSavesThemInOnePassWithoutTagWrites)
{
    MusicDBRig rig;
    TTitleList selected;
    for (int i = 0; i < 7; ++i) {
        TPlayerTitle* t = rig.Add(QString("/m/%1.mp3").arg(i));
        if (i < 5) selected.push_back(t);
    }
    rig.db->CorrectedNotes = true;
    ASSERT_TRUE(rig.db->Save());
    int saved = 0;
    int begins = 0;
    // The hooks count save passes and the titles saved in them.
    rig.db->OnSaveBegin = [&] { ++begins; };
    rig.db->OnSaveTitle = [&](TPlayerTitle&, bool& writeTags, bool, int) {
        ++saved;
        EXPECT_FALSE(writeTags);
    };
    int tagWrites = 0;
    // This counts any tag write the save might try.
    rig.db->WriteFileTags = [&](TPlayerTitle&) { return ++tagWrites > 0; };
    ASSERT_TRUE(rig.db->WriteTags);
    // SetNote returns how many titles it changed, and all five are saved in one pass.
    EXPECT_EQ(rig.db->SetNote(selected, 4), 5);
    EXPECT_EQ(rig.db->SetFavorit({selected[0]}, true), 1);
    // Five titles from the note change plus one from the favourite change, with one save pass per
    // call.
    EXPECT_EQ(saved, 6);
    EXPECT_EQ(begins, 2);
    EXPECT_EQ(tagWrites, 0);
    // WriteTags is off during these saves and back on afterwards.
    EXPECT_TRUE(rig.db->WriteTags) << "restored after the save";
    rig.Reopen().Load();
    for (int i = 0; i < 7; ++i) EXPECT_EQ(rig.db->TitleAt(i)->Note, i < 5 ? 4 : 0);
    EXPECT_TRUE(rig.db->TitleAt(0)->Favorit);
}

}  // namespace

namespace {

TEST(Statistics, ImportPlaylistListsTheNewTitlesInPathOrder)
{
    MusicDBRig rig;
    // With no new titles there is no import playlist.
    EXPECT_EQ(rig.db->CreateImportPlaylist(), nullptr);
    // The titles are added but not committed, so they are the new titles the import playlist
    // lists.
    for (const char* p : {"/m/b.mp3", "/m/A.mp3"}) {
        auto r = std::make_unique<TPlayerTitle>();
        r->FileName = p;
        rig.db->AddTitle(r);
    }
    QStringList added;
    rig.db->OnPlaylistAdded = [&](DMPlayList& p) { added << p.Name(); };
    DMPlayList* imported = rig.db->CreateImportPlaylist();
    ASSERT_NE(imported, nullptr);
    // The name uses the __Imported prefix and the rig clock's time.
    EXPECT_EQ(added, QStringList{QStringLiteral("__Imported\\2026\\03 (März)\\05 (14:05:09)")});
    EXPECT_EQ(rig.db->PlaylistAt(0), imported);
    // Entries are in path order ignoring case, so A comes before b; the section gets a Favorite
    // line and keys from zero.
    EXPECT_EQ(MusicDBRig::Text(rig.PlPath()),
              "[" + added[0] + "]\nFavorite=0\nTitle_0=/m/A.mp3\nTitle_1=/m/b.mp3\n");
    rig.db->CommitNewTitles();
    // After the commit, the entries are the same records the catalogue now holds.
    EXPECT_EQ(imported->TitleAt(0), rig.db->TitleAt(0)) << "the entries are the committed records";
}

}  // namespace

namespace {

TEST(Statistics, RatingWordsAndPopularimeterValues)
{
    // Each row gives a note, its texts for the list, grid and box, and its popularimeter value.
    const struct {
        int note;
        const char* list;
        const char* grid;
        const char* box;
        int popularimeter;
    } cases[] = {
        {0, "--", "  --", " --", 0},
        {1, "Schlecht", "  Schlecht", " Schlecht", 19},
        {2, "Geht so", "  Geht so", " Geht so", 78},
        {3, "OK", "  Ok", " Ok", 137},
        {4, "Gut", "  Gut", " Gut", 196},
        {5, "Top", "  Top", " TOP", 255},
        {9, "9", "9", "9", 0},
    };
    for (const auto& c : cases) {
        TPlayerTitle t;
        t.Note = int8_t(c.note);
        EXPECT_EQ(NoteListText(t), c.list);
        EXPECT_EQ(NoteGridItem(c.note), c.grid);
        EXPECT_EQ(NoteBoxItem(c.note), c.box);
        EXPECT_EQ(PopularimeterValue(c.note), c.popularimeter);
    }
    TPlayerTitle negative;
    negative.Note = -3;
    // NoteListText shows a negative note as "--" and also resets the stored note to 0.
    EXPECT_EQ(NoteListText(negative), "--");
    EXPECT_EQ(negative.Note, 0);
}

}  // namespace
