/*
 * Tests TLayoutControls, which keeps named layout files in a folder plus one last-layout file and
 * drives the window through callbacks. OnCollect supplies the present arrangement to save, OnApply
 * loads one, OnWidenDefault runs when nothing loads, OnAskName supplies the name to save under,
 * and OnChanged reports a change. LayoutsRig stands in for the window: it records each load and
 * widening and answers questions from a script. The tests check the tabs ("Letzter" first when its
 * file is valid, then the saved names), the combo items, which loads happen and whether they
 * restore the window, the questions asked, and the files on disk.
 */
#include "core/workspace/TLayoutControls.h"

#include "support/FakeOperator.h"
#include "support/TestFiles.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The exact texts of the questions asked before overwriting and before deleting; Asked() is
// compared with them.
const QString kOverwrite =
    QStringLiteral("Soll das bestehende Layout wirklich überschrieben werden?");
const QString kDelete = QStringLiteral("Soll das selektierte Layout wirklich gelöscht werden?");

// The window's side: the arrangement is one text, loads and widenings are recorded.
struct LayoutsRig {
    QTemporaryDir dir;
    ScriptedQuestions questions;
    // Built on the scripted questions, so every confirmation takes the next scripted answer.
    TLayoutControls layouts{questions};
    // What OnCollect hands over, and so what any save writes into the file's dock state.
    QString arrangement = QStringLiteral("present");
    struct Load {
        QString dockState;
        bool restoreWindow;
    };
    // One entry per OnApply call, with the dock state loaded and whether the window's position was
    // restored too.
    std::vector<Load> loads;
    int widened = 0;
    // Returned by OnAskName; an empty optional stands for the name dialog being cancelled.
    std::optional<QString> typedName;
    int changes = 0;

    LayoutsRig()
    {
        // The last-layout file lies in the temporary folder beside the layouts folder, not inside
        // it.
        layouts.SetPaths(Folder(), dir.filePath("Layout.dml"));
        QDir().mkpath(Folder());
        layouts.OnCollect = [this] {
            TLayoutValues v;
            v.dockState = arrangement;
            return v;
        };
        layouts.OnApply = [this](const TLayoutValues& v, bool restore) {
            loads.push_back({v.dockState, restore});
        };
        layouts.OnWidenDefault = [this] { ++widened; };
        layouts.OnAskName = [this](const QStringList&) { return typedName; };
        layouts.OnChanged = [this] { ++changes; };
    }
    QString Folder() const { return dir.filePath("Layouts"); }
    // The file a name is stored in; PathOf gives "<folder>/<name>.dml".
    QString File(const QString& name) const { return TLayoutFile::PathOf(Folder(), name); }
    // Writes a layout directly with SaveLayout, with no dialog or question; "Letzter" goes to the
    // last-layout file.
    void Saved(const QString& name, const QString& state)
    {
        arrangement = state;
        ASSERT_TRUE(layouts.SaveLayout(name == "Letzter" ? layouts.LastFile() : File(name)));
    }
    // Goes through SaveCommand as the operator would: the name comes from the dialog, and one
    // answer (No unless given) is scripted for any question.
    void Save(const QString& name, int answer = kAnswerNo)
    {
        typedName = name;
        questions.Script(answer);
        layouts.SaveCommand();
    }
    // Texts of every question asked so far, in order.
    QStringList Asked() const
    {
        QStringList texts;
        for (const MessageRequest& r : questions.asked) texts << r.text;
        return texts;
    }
};

}  // namespace

TEST(TLayoutControls, FirstStartWithoutFilesHasNoTabsAndWidensTheDefault)
{
    LayoutsRig t;
    // With no file, the load fails, the default arrangement is widened once and nothing is
    // applied.
    EXPECT_FALSE(t.layouts.LoadLayout(t.layouts.LastFile(), false));
    EXPECT_EQ(t.widened, 1);
    EXPECT_TRUE(t.loads.empty());
    t.layouts.FillLists();
    EXPECT_TRUE(t.layouts.Tabs().isEmpty()) << "no \"Letzter\" without a last layout file";
    // -1 means no tab is current.
    EXPECT_EQ(t.layouts.CurrentTab(), -1);
    EXPECT_TRUE(t.Asked().isEmpty());
}

TEST(TLayoutControls, LastLayoutComesFirstAndLoadsWithoutMovingTheWindowAtStart)
{
    LayoutsRig t;
    t.Saved("Letzter", "last");
    t.Saved("Abend", "evening");
    t.arrangement = "present";
    // The start-up load passes false, so the dock state is applied but the window keeps its
    // position.
    EXPECT_TRUE(t.layouts.LoadLayout(t.layouts.LastFile(), false));
    ASSERT_EQ(t.loads.size(), 1u);
    EXPECT_EQ(t.loads[0].dockState, QString("last"));
    EXPECT_FALSE(t.loads[0].restoreWindow);

    t.layouts.FillLists();
    // "Letzter" leads the tabs but is not offered in the combo.
    EXPECT_EQ(t.layouts.Tabs(), (QStringList{"Letzter", "Abend"}));
    EXPECT_EQ(t.layouts.Items(), QStringList{"Abend"});

    // Chosen from the tabs, a layout takes the window's state and bounds too.
    t.layouts.TabChange(1);
    ASSERT_EQ(t.loads.size(), 2u);
    EXPECT_EQ(t.loads[1].dockState, QString("evening"));
    EXPECT_TRUE(t.loads[1].restoreWindow);
    EXPECT_EQ(t.layouts.ComboText(), QString("Abend"));
    t.layouts.TabChange(0);
    EXPECT_EQ(t.loads.back().dockState, QString("last"));
    EXPECT_TRUE(t.loads.back().restoreWindow);
    // Reload loads the current tab once more, the fourth load.
    t.layouts.Reload();
    EXPECT_EQ(t.loads.size(), 4u);
}

TEST(TLayoutControls, OldVersionsVanishWhenTheListsAreFilledAndWhenLoaded)
{
    LayoutsRig t;
    t.Saved("Neu", "new");
    // Both files carry ProduktVersion 6, which TLayoutFile refuses.
    WriteAll(t.File("Alt"), "[~~HEADER~~]\r\nProduktVersion=6\r\n");
    WriteAll(t.layouts.LastFile(), "[~~HEADER~~]\r\nProduktVersion=6\r\n");
    // The invalid last-layout file is deleted on load, and the default is widened as on a first
    // start.
    EXPECT_FALSE(t.layouts.LoadLayout(t.layouts.LastFile(), false));
    EXPECT_FALSE(QFile::exists(t.layouts.LastFile()));
    EXPECT_EQ(t.widened, 1) << "the default arrangement";
    // Filling the lists deletes "Alt" too, so only the valid "Neu" becomes a tab.
    t.layouts.FillLists();
    EXPECT_EQ(t.layouts.Tabs(), QStringList{"Neu"});
    EXPECT_FALSE(QFile::exists(t.File("Alt")));
}

TEST(TLayoutControls, SavingANewNameAddsItsTabWithoutLoadingIt)
{
    LayoutsRig t;
    t.Saved("A", "a");
    t.layouts.FillLists();
    t.arrangement = "mine";
    t.typedName = "Neu";
    // "Neu" is new, so no question is asked: its tab is appended and made current, and the combo
    // shows it.
    t.layouts.SaveCommand();
    EXPECT_EQ(t.layouts.Tabs(), (QStringList{"A", "Neu"}));
    EXPECT_EQ(t.layouts.Items(), (QStringList{"A", "Neu"}));
    EXPECT_EQ(t.layouts.CurrentTab(), 1);
    EXPECT_EQ(t.layouts.ComboText(), QString("Neu"));
    EXPECT_TRUE(t.loads.empty()) << "the new tab is selected, not loaded";
    TLayoutValues read;
    ASSERT_TRUE(TLayoutFile::Read(t.File("Neu"), read));
    EXPECT_EQ(read.dockState, QString("mine"));
    // The command does not leave tab changes suppressed.
    EXPECT_FALSE(t.layouts.TabsSuppressed());

    // "Abbruch" in the name dialog does nothing.
    t.typedName.reset();
    // No name comes back, so nothing is saved and nothing is asked.
    t.layouts.SaveCommand();
    EXPECT_EQ(t.layouts.Tabs().size(), 2);
    EXPECT_TRUE(t.Asked().isEmpty());
}

// Issue 31, mend 10: a name with "/" or ".." never leaves the layouts folder: it is refused
// with a notice, nothing is written outside, and no tab is made that closing would delete.
TEST(TLayoutControls, ANameThatWouldLeaveTheFolderIsRefused)
{
    // Each name holds a separator or is "." or ".."; each run starts from a fresh rig.
    for (const char* name : {"../Draussen", "../../x", "a/b", "..", "."}) {
        SCOPED_TRACE(name);
        LayoutsRig t;
        t.layouts.FillLists();
        // The file "../Draussen" would reach, in the temporary folder above the layouts folder;
        // its content must stay as written.
        const QString outside = t.dir.filePath("Draussen.dml");
        WriteAll(outside, "nicht anfassen");
        t.Save(name);
        EXPECT_TRUE(t.layouts.Tabs().isEmpty());
        EXPECT_TRUE(t.layouts.Items().isEmpty());
        // The refusal is one notice that quotes the name.
        ASSERT_EQ(t.Asked().size(), 1);
        EXPECT_TRUE(t.Asked().front().startsWith(QString::fromUtf8("Der Name \"") + name +
                                                 "\" ist als Layoutname nicht möglich"));
        EXPECT_EQ(ReadAll(outside), QByteArray("nicht anfassen"));
        // The temporary folder still holds only that file, so no last-layout file or other file
        // was written there.
        EXPECT_EQ(QDir(t.dir.path()).entryList(QDir::Files), QStringList{"Draussen.dml"});
        // PathOf gives an empty path for such a name.
        EXPECT_TRUE(TLayoutFile::PathOf(t.Folder(), name).isEmpty());
    }
}

// Saving under an existing name (in any letter case) asks first; "Nein" writes nothing.
TEST(TLayoutControls, OverwritingAsksAndNeinWritesNothing)
{
    LayoutsRig t;
    t.Saved("Abend", "old");
    t.layouts.FillLists();
    const QByteArray before = ReadAll(t.File("Abend"));
    t.arrangement = "new";

    // "abend" matches "Abend" in another letter case, so the overwrite question comes; "Nein"
    // leaves the old bytes.
    t.Save("abend", kAnswerNo);
    EXPECT_EQ(t.Asked(), QStringList{kOverwrite});
    // The question carries the caption " Info ", spaces included.
    EXPECT_EQ(t.questions.asked[0].caption, QString(" Info "));
    EXPECT_EQ(ReadAll(t.File("Abend")), before);
    EXPECT_EQ(t.layouts.Tabs(), QStringList{"Abend"});
    EXPECT_FALSE(QFile::exists(t.File("abend")));

    // The tab chosen next loads: the command left no suppression behind.
    t.layouts.TabChange(0);
    EXPECT_EQ(t.loads.size(), 1u);

    // "Ja" writes the new arrangement into the existing file, and the tab keeps the spelling
    // "Abend".
    t.Save("abend", kAnswerYes);
    TLayoutValues read;
    ASSERT_TRUE(TLayoutFile::Read(t.File("Abend"), read));
    EXPECT_EQ(read.dockState, QString("new"));
    EXPECT_EQ(t.layouts.Tabs(), QStringList{"Abend"});
    EXPECT_EQ(t.layouts.ComboText(), QString("Abend"));
}

TEST(TLayoutControls, ASaveThatFailsTellsTheOperator)
{
    LayoutsRig t;
    // A plain file where the folder should be makes the save fail.
    QDir(t.Folder()).removeRecursively();
    WriteAll(t.Folder(), "a file where the folder should be");
    t.Save("X");
    // The failure is reported as one message with the caption "Fehler".
    EXPECT_EQ(t.Asked(), QStringList{"Fehler in SaveLayout()!"});
    EXPECT_EQ(t.questions.asked[0].caption, QString("Fehler"));
}

// Closing "Letzter" is refused without a question; a closed tab's file goes after "Ja".
TEST(TLayoutControls, ClosingTabs)
{
    LayoutsRig t;
    t.Saved("Letzter", "last");
    for (const char* name : {"A", "B", "C"}) t.Saved(name, name);
    t.layouts.FillLists();
    // Tabs are Letzter, A, B, C, so index 2 is B.
    t.layouts.TabChange(2);  // B
    const size_t loads = t.loads.size();

    // Tab 0 is "Letzter": closing it fails before any question.
    EXPECT_FALSE(t.layouts.CloseTab(0));
    EXPECT_TRUE(t.Asked().isEmpty());
    EXPECT_EQ(t.layouts.Tabs(), (QStringList{"Letzter", "A", "B", "C"}));

    t.questions.Script(kAnswerNo);
    // "Nein" to the delete question keeps the tab and its file.
    EXPECT_FALSE(t.layouts.CloseTab(1));
    EXPECT_EQ(t.Asked(), QStringList{kDelete});
    EXPECT_TRUE(QFile::exists(t.File("A")));

    // After a refused close the next tab chosen loads as usual.
    t.layouts.TabChange(3);
    EXPECT_EQ(t.loads.size(), loads + 1);
    EXPECT_EQ(t.loads.back().dockState, QString("C"));

    t.questions.Script(kAnswerYes);
    // Closing the current tab C deletes its file; B becomes current, the combo empties and no
    // layout is applied.
    EXPECT_TRUE(t.layouts.CloseTab(3));  // the current tab
    EXPECT_FALSE(QFile::exists(t.File("C")));
    EXPECT_EQ(t.layouts.Tabs(), (QStringList{"Letzter", "A", "B"}));
    EXPECT_EQ(t.layouts.Items(), (QStringList{"A", "B"}));
    EXPECT_EQ(t.layouts.CurrentTab(), 2);
    EXPECT_TRUE(t.layouts.ComboText().isEmpty());
    EXPECT_EQ(t.loads.size(), loads + 1) << "closing loads no other layout";
}

TEST(TLayoutControls, RemovingClearsTheComboAndKeepsTheOtherTabsInOrder)
{
    LayoutsRig t;
    t.Saved("Letzter", "last");
    for (const char* name : {"A", "B", "C"}) t.Saved(name, name);
    t.layouts.FillLists();

    // RemoveCommand acts on the combo's name; with none chosen it returns without asking.
    t.layouts.RemoveCommand();  // nothing chosen in the combo: nothing asked
    EXPECT_TRUE(t.Asked().isEmpty());

    // A combo choice loads that layout and moves the current tab to match it.
    t.layouts.ComboChange("B");
    EXPECT_EQ(t.loads.back().dockState, QString("B"));
    EXPECT_EQ(t.layouts.CurrentTab(), 2) << "the tab follows the combo";
    const size_t loads = t.loads.size();
    t.questions.Script(kAnswerNo);
    t.layouts.RemoveCommand();
    EXPECT_TRUE(QFile::exists(t.File("B")));
    EXPECT_EQ(t.layouts.ComboText(), QString("B"));

    t.questions.Script(kAnswerYes);
    t.layouts.RemoveCommand();
    // One delete question per RemoveCommand; "Nein" kept B, "Ja" removed it.
    EXPECT_EQ(t.Asked(), (QStringList{kDelete, kDelete}));
    EXPECT_FALSE(QFile::exists(t.File("B")));
    EXPECT_TRUE(t.layouts.ComboText().isEmpty());
    EXPECT_EQ(t.layouts.Tabs(), (QStringList{"Letzter", "A", "C"}));
    EXPECT_EQ(t.layouts.Items(), (QStringList{"A", "C"}));
    EXPECT_EQ(t.loads.size(), loads) << "the window keeps its arrangement";
}

// A tab change that arrives while one is handled, or while the window closes, does nothing.
TEST(TLayoutControls, BusyAndClosingIgnoreTabChanges)
{
    LayoutsRig t;
    for (const char* name : {"A", "B"}) t.Saved(name, name);
    t.layouts.FillLists();
    bool sawBusy = false;
    // Applying re-enters TabChange(0) while the first change is still handled, and records whether
    // Busy was set at that moment.
    t.layouts.OnApply = [&](const TLayoutValues& v, bool restore) {
        t.loads.push_back({v.dockState, restore});
        sawBusy = t.layouts.Busy();
        t.layouts.TabChange(0);  // the operator clicks again while it loads
    };
    t.layouts.TabChange(1);
    EXPECT_TRUE(sawBusy);
    // The nested change was ignored: only B loaded, and Busy is cleared once the outer change
    // returns.
    ASSERT_EQ(t.loads.size(), 1u);
    EXPECT_EQ(t.loads[0].dockState, QString("B"));
    EXPECT_FALSE(t.layouts.Busy());

    // After SetClosing any tab change is ignored and loads nothing.
    t.layouts.SetClosing();
    t.layouts.TabChange(1);
    EXPECT_EQ(t.loads.size(), 1u);
}
