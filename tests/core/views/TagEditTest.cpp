/*
 * Tests tag editing through the grid view, the tag panel and track-number correction, against a
 * MusicDBRig database whose file-tag writes are recorded in a list and never reach a file. TagRig
 * adds titles, saves the database and shows every title in the TDataViewModel in database order,
 * so grid row i is the title at index i. The tests then check the returned counts, which file
 * names were written, each title's Changed flag, the saved database text after FlushWrites, and
 * the contents of the panel's boxes.
 */
#include "support/MusicDBRig.h"

#include "core/titles/TitleValues.h"
#include "core/views/TDataViewModel.h"
#include "core/views/TTagPanel.h"

#include <gtest/gtest.h>

namespace {

// A saved database of titles shown in the grid; file writes are recorded, not made.
struct TagRig : MusicDBRig {
    // The view is built on the rig's clock, the same one the database uses.
    TDataViewModel view{clock};
    // Holds the file names passed to WriteFileTags, in call order; tests compare it with exact
    // lists.
    QStringList written;
    // The one title the InDeck hook reports as loaded in a deck, matched by address; nullptr means
    // no title is in a deck.
    const TPlayerTitle* inDeck = nullptr;

    TagRig()
    {
        // Reports every write as done; tests that need a failed write replace this hook.
        db->WriteFileTags = [this](TPlayerTitle& t) {
            written << t.FileName;
            return true;
        };
        // Compares addresses, so only the very object stored in inDeck counts as in a deck, not an
        // equal copy.
        db->InDeck = [this](const TPlayerTitle& t) { return &t == inDeck; };
    }
    // Adds each (path, interpret) pair, saves the database, then shows all of its titles in the
    // grid; the returned pointers follow the argument order.
    std::vector<TPlayerTitle*> AddAll(const std::vector<std::pair<QString, QString>>& titles)
    {
        std::vector<TPlayerTitle*> out;
        for (const auto& [path, interpret] : titles) out.push_back(Add(path, interpret));
        db->Save();
        TTitleList list;
        // Takes every title in the database by index, not only those just added, so grid rows
        // match database indices.
        for (int i = 0; i < db->Count(); ++i) list.push_back(db->TitleAt(i));
        view.ShowTitles(list);
        return out;
    }
    // Gives the row indices 0 to count - 1 (Rows(3) is {0, 1, 2}), to select the first count rows.
    static std::vector<int> Rows(int count)
    {
        std::vector<int> rows(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) rows[size_t(i)] = i;
        return rows;
    }
};

TEST(TagEdit, AGridEditChangesOnlyTheSelectedTitlesThatDiffer)
{
    TagRig rig;
    const auto t = rig.AddAll({{"/m/a.mp3", "ABBA"}, {"/m/b.mp3", "ABBA"}, {"/m/c.mp3", "Queen"}});
    // All three rows are selected, but only c.mp3 has a different interpret, so one title changes
    // and the count is 1.
    EXPECT_EQ(rig.view.EditCell(*rig.db, TagRig::Rows(3), TDataColumn::InterpretCol, "ABBA"), 1);
    EXPECT_EQ(rig.written, QStringList{"/m/c.mp3"});
    EXPECT_EQ(t[2]->Interpret, QString("ABBA"));
    EXPECT_EQ(rig.view.CellText(2, TDataColumn::InterpretCol), QString("ABBA"));
    // Each write succeeded, so no title stays marked for a later write.
    EXPECT_FALSE(t[0]->Changed || t[1]->Changed || t[2]->Changed);
    rig.db->FlushWrites();
    // The saved database holds one line per title; after the flush all three carry "ABBA" between
    // separators.
    EXPECT_EQ(MusicDBRig::Text(rig.DbPath()).count(" | ABBA | "), 3);
    // Columns without a tag text are not edited.
    EXPECT_EQ(rig.view.EditCell(*rig.db, TagRig::Rows(3), TDataColumn::NoteCol, "5"), 0);
}

// Whether the file takes the tags decides whether the title stays marked; the section is
// written either way.
TEST(TagEdit, ATitleWhoseFileIsNotWrittenStaysChanged)
{
    // Each case sets the two conditions that stop the file write, what the file write returns, and
    // whether the title should stay Changed.
    struct Case {
        const char* name;
        bool saveTags;
        bool inDeck;
        bool fileWrites;
        bool staysChanged;
    };
    const Case cases[] = {
        {"written", true, false, true, false},
        {"SaveTags off", false, false, true, true},
        {"in a deck", true, true, true, true},
        {"write failed", true, false, false, true},
    };
    for (const Case& c : cases) {
        TagRig rig;
        const auto t = rig.AddAll({{"/m/a.mp3", "ABBA"}});
        rig.db->WriteTags = c.saveTags;
        if (c.inDeck) rig.inDeck = t[0];
        // Captures c by reference, so the hook returns this case's result and still records the
        // call.
        rig.db->WriteFileTags = [&](TPlayerTitle& title) {
            rig.written << title.FileName;
            return c.fileWrites;
        };
        rig.view.EditCell(*rig.db, {0}, TDataColumn::TitleCol, "Waterloo");
        EXPECT_EQ(t[0]->Changed, c.staysChanged) << c.name;
        // The file write is tried only when SaveTags is on and the title is in no deck; in "write
        // failed" it is tried and returns false, so the list is not empty.
        EXPECT_EQ(rig.written.isEmpty(), !c.saveTags || c.inDeck) << c.name;
        rig.db->FlushWrites();
        EXPECT_TRUE(MusicDBRig::Text(rig.DbPath()).contains("Waterloo")) << c.name;
        // The next run of job 6 tries again.
        rig.inDeck = nullptr;
        rig.db->WriteTags = true;
        rig.db->WriteFileTags = [&](TPlayerTitle&) { return true; };
        rig.db->WriteChangedTags();
        EXPECT_FALSE(t[0]->Changed) << c.name;
    }
}

TEST(TagEdit, TheTagPanelKeepsDifferingValuesAndEmptiesOnRemove)
{
    TagRig rig;
    const auto t = rig.AddAll({{"/m/a.mp3", "ABBA"}, {"/m/b.mp3", "ABBA"}});
    // Different albums on the two titles make the Album box show differing values, while Interpret
    // stays shared.
    t[0]->Album = "Arrival";
    t[1]->Album = "Voulez-Vous";
    rig.db->SaveTitle(*t[0]);
    rig.db->SaveTitle(*t[1]);
    const TTitleList selected = {t[0], t[1]};
    TTagPanel panel;
    panel.Fill(selected);
    const auto& album = panel.BoxAt(TTagField::Album);
    // A box holds kKeep and kRemove first, then the values the selected titles carry, here
    // "Arrival" and "Voulez-Vous".
    EXPECT_EQ(album.items,
              (QStringList{TTagPanel::kKeep, TTagPanel::kRemove, "Arrival", "Voulez-Vous"}));
    // Differing values show kKeep; a value shared by all titles, as Interpret is, shows as itself.
    EXPECT_EQ(album.text, TTagPanel::kKeep);
    EXPECT_EQ(panel.BoxAt(TTagField::Interpret).text, QString("ABBA"));
    // Comment is empty on both titles, so its box has only the two fixed entries.
    EXPECT_EQ(panel.BoxAt(TTagField::Comment).items,
              (QStringList{TTagPanel::kKeep, TTagPanel::kRemove}));
    // With two titles selected the panel names no cover title; with one title it names that one.
    EXPECT_EQ(panel.CoverTitle(), nullptr);

    // Takes each box's current text, just as the panel filled it, so applying must change nothing.
    std::array<QString, kTagFieldCount> texts;
    for (int f = 0; f < kTagFieldCount; ++f) texts[size_t(f)] = panel.BoxAt(TTagField(f)).text;
    // kKeep on Album and the shared values elsewhere leave both titles as they were, so no title
    // changes and no file is written.
    EXPECT_EQ(TTagPanel::Apply(*rig.db, selected, texts), 0);
    EXPECT_EQ(t[0]->Album, QString("Arrival"));
    EXPECT_EQ(t[1]->Album, QString("Voulez-Vous"));
    EXPECT_TRUE(rig.written.isEmpty());

    // kRemove empties the field on every selected title: both albums clear and both files are
    // written.
    texts[size_t(TTagField::Album)] = TTagPanel::kRemove;
    EXPECT_EQ(TTagPanel::Apply(*rig.db, selected, texts), 2);
    EXPECT_TRUE(t[0]->Album.isEmpty() && t[1]->Album.isEmpty());
    EXPECT_EQ(rig.written.size(), 2);

    panel.Fill({t[1]});
    EXPECT_EQ(panel.CoverTitle(), t[1]);
}

TEST(TagEdit, TrackNumbersBecomeTheirLeadingNumber)
{
    // Each pair is a track text and its corrected form: the leading number without leading zeros;
    // "0", "A1" and "" become empty, and a leading space is skipped.
    const std::pair<QString, QString> cases[] = {
        {"03", "3"}, {"3/12", "3"}, {"A1", ""}, {"7", "7"}, {"", ""}, {"0", ""}, {" 5", "5"},
    };
    for (const auto& [track, expected] : cases)
        EXPECT_EQ(CorrectedTrack(track), expected) << qPrintable(track);

    TagRig rig;
    const auto t = rig.AddAll({{"/m/a.mp3", ""}, {"/m/b.mp3", ""}, {"/m/c.mp3", ""}});
    t[0]->Track = "03";
    t[1]->Track = "7";
    t[2]->Track = "A1";
    rig.db->Save();
    // Scripts the answer to the question CorrectTrackNumbers asks before it changes anything.
    rig.questions.Script(kAnswerYes);
    // "03" becomes "3" and "A1" becomes empty, but "7" is already correct, so two titles change
    // and only their files are written.
    EXPECT_EQ(rig.db->CorrectTrackNumbers(), 2);
    EXPECT_EQ(t[0]->Track, QString("3"));
    EXPECT_EQ(t[1]->Track, QString("7"));
    EXPECT_TRUE(t[2]->Track.isEmpty());
    EXPECT_EQ(rig.written, (QStringList{"/m/a.mp3", "/m/c.mp3"}));
    // The correction is reported under its own progress job.
    EXPECT_EQ(rig.progress.last->Job(), ProgressJob::TrackNumbers);
    // "Nein" changes nothing.
    t[0]->Track = "04";
    EXPECT_EQ(rig.db->CorrectTrackNumbers(), 0);
    EXPECT_EQ(t[0]->Track, QString("04"));
}

}  // namespace
