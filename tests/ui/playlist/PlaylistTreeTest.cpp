/*
 * Checks the playlist name dialog and the saved playlist tree with its favourite tabs. Rig writes
 * a playlist file over a three-title database, loads it, and wires TSavedPlaylists, the tree view
 * and the tab strip of TActPlaylistPanel together with lambdas, so a change on one side shows on
 * the other. Name prompts are answered from the typed queue and yes/no questions from the scripted
 * questions, so renames and deletes run without a user. The tests then read tree items and tab
 * labels to follow each step.
 */
#include "core/playlist/TCurrentPlaylist.h"
#include "core/playlist/TPlaylistFill.h"
#include "core/playlist/TSavedPlaylists.h"
#include "core/settings/AppSettings.h"
#include "support/MusicDBRig.h"
#include "ui/playlist/TActPlaylistPanel.h"
#include "ui/playlist/TCreateName.h"
#include "ui/playlist/TPlaylistTreeView.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QtTest>

namespace {

// Saved playlists over a database in a temporary folder, with the tree view and the tab strip.
struct Rig : MusicDBRig {
    RecordingWait wait;
    // It is built from the base rig's questions, progress and clock; it is declared before fill,
    // so it exists when fill takes it.
    TCurrentPlaylist list{{questions, wait, progress, clock}};
    TAppSettings settings = TAppSettings::Defaults();
    TPlaylistFill fill{list};
    // saved, tree and panel are created in the constructor, once the database has loaded the
    // playlist file.
    std::unique_ptr<TSavedPlaylists> saved;
    std::unique_ptr<TPlaylistTreeView> tree;
    std::unique_ptr<TActPlaylistPanel> panel;
    // Names handed out in order to each name prompt; when the list is empty the prompt gets no
    // name, as if cancelled.
    QStringList typed;

    explicit Rig(const QByteArray& playlists)
    {
        // The titles /m/a.mp3, /m/b.mp3 and /m/c.mp3 are the paths kFile refers to; the database
        // is saved before the playlist file is written and loaded.
        for (const char* p : {"a", "b", "c"}) Add(QString("/m/%1.mp3").arg(p));
        db->Save();
        Write(PlPath(), playlists);
        db->LoadPlaylists();
        saved = std::make_unique<TSavedPlaylists>(
            TSavedPlaylists::Services{*db, list, questions, settings});
        // Every receiver of SaveTab is dropped and replaced by one that copies the titles into the
        // current tab's playlist, doing nothing when no tab playlist is current.
        QObject::disconnect(&list, &TCurrentPlaylist::SaveTab, nullptr, nullptr);
        QObject::connect(&list, &TCurrentPlaylist::SaveTab, [this](const TTitleList& titles) {
            if (DMPlayList* tab = saved->CurrentTabPlaylist()) tab->AssignTitles(titles);
        });
        saved->AskName = [this](const TSavedPlaylists::TNameRequest&) -> std::optional<QString> {
            if (typed.isEmpty()) return std::nullopt;
            return typed.takeFirst();
        };
        // Build runs after AskName is set and before the tree view and panel are made over saved.
        saved->Build();
        tree = std::make_unique<TPlaylistTreeView>(*saved);
        panel = std::make_unique<TActPlaylistPanel>(list, fill);
        // Any change to the tab list redraws the strip; closing a tab also redraws it directly
        // after CloseTab.
        saved->Tabs().OnChanged = [this] { panel->ShowTabs(saved->Tabs()); };
        panel->OnSelectTab = [this](int i) { saved->SelectTab(i); };
        panel->OnCloseTab = [this](int i) {
            saved->CloseTab(i);
            panel->ShowTabs(saved->Tabs());
        };
        panel->ShowTabs(saved->Tabs());
    }
    // Members are destroyed in reverse order, so panel and tree go before saved; clearing the
    // hooks stops a later change in saved from calling into destroyed views.
    ~Rig()
    {
        saved->Tree().OnChanged = nullptr;
        saved->Tabs().OnChanged = nullptr;
    }
    QTreeWidgetItem* Item(const QString& text) const
    {
        // The match is exact and recursive; with duplicate labels the first one found is taken,
        // and no match gives nullptr.
        const auto found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }
    QStringList TabTexts() const
    {
        QStringList out;
        for (int i = 0; i < panel->FavoriteTabs->count(); ++i)
            out << panel->FavoriteTabs->tabText(i);
        return out;
    }
};

// Sections name playlists by backslash paths: Party holds the group 2009 with Sommer, plus Winter,
// which has Favorite=1 and so opens as a tab; each lists one title.
const QByteArray kFile =
    "[Party\\2009\\Sommer]\r\nTitle_0=/m/a.mp3\r\n"
    "[Party\\Winter]\r\nFavorite=1\r\nTitle_0=/m/b.mp3\r\n"
    "[~~LAST~~]\r\nTitle_0=/m/c.mp3\r\n";

}  // namespace

class PlaylistTreeTest : public QObject {
    Q_OBJECT
private slots:
    void nameDialogKeepsTheOperatorUntilTheNamePasses()
    {
        ScriptedQuestions questions;
        TCreateName dialog(true, {"Mix", "Abend"}, questions);
        QCOMPARE(dialog.windowTitle(), QString("Duomix \"Namen eingeben\""));
        QVERIFY(dialog.findChild<QLabel*>()->text() == "Name:");
        QCOMPARE(dialog.NameList->count(), 2);
        QCOMPARE(dialog.OkBtn->text(), QString("OK"));
        QVERIFY(dialog.OkBtn->isDefault());
        QCOMPARE(dialog.CancelBtn->text(), QString("Abbruch"));
        dialog.show();
        // Each refused name keeps the dialog open with no result and raises one question: the
        // system name, an empty name, and a name equal to Abend except for case.
        for (const char* refused : {"__imported", "", "abend"}) {
            dialog.SetName(refused);
            dialog.OkBtn->click();
            QVERIFY2(dialog.isVisible(), refused);
            QCOMPARE(dialog.result(), 0);
        }
        QCOMPARE(int(questions.asked.size()), 3);
        QCOMPARE(questions.asked[0].text, QString("Der angegebene Name ist ein Duomix "
                                                  "Systembezeichner und darf nicht verwendet "
                                                  "werden!"));
        // Only the exact system name is refused; a longer name that starts with it passes.
        dialog.SetName("__importedX");
        dialog.OkBtn->click();
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.Name(), QString("__importedX"));
    }

    void treeShowsNodesAndFavBoxesFollowTheTabs()
    {
        Rig r(kFile);
        QTreeWidgetItem* party = r.Item("Party");
        QVERIFY(party);
        // Groups sort before playlists, so 2009 comes before Winter.
        QCOMPARE(party->child(0)->text(0), QString("2009"));  // groups first
        QCOMPARE(party->child(1)->text(0), QString("Winter"));
        QCOMPARE(party->child(1)->checkState(1), Qt::Checked);
        QCOMPARE(r.TabTexts(), (QStringList{"Standard", "Party\\Winter"}));
        // Every playlist node shows one shared picture, not a copy of its own.
        QVERIFY(!r.Item("Sommer")->icon(0).isNull());
        QCOMPARE(r.Item("Sommer")->icon(0).cacheKey(), r.Item("Winter")->icon(0).cacheKey());

        QTreeWidgetItem* sommer = r.Item("Sommer");
        // Ticking the favourite box adds a tab, and QTRY retries until the strip shows it; it
        // lands between Standard and Party\Winter, becomes current and loads Sommer's single
        // title.
        sommer->setCheckState(1, Qt::Checked);
        QTRY_COMPARE(r.TabTexts(),
                     (QStringList{"Standard", "Party\\2009\\Sommer", "Party\\Winter"}));
        QCOMPARE(r.panel->FavoriteTabs->currentIndex(), 1);
        QCOMPARE(r.list.DataRowCount(), 1);

        // Closing "Standard" explains and keeps it; another tab clears its box.
        r.panel->FavoriteTabs->tabCloseRequested(0);
        QCOMPARE(r.questions.asked.back().text,
                 QString("Die Standard Playliste kann nicht entfernt werden"));
        QCOMPARE(r.TabTexts().first(), QString("Standard"));
        // Closing Winter's tab also unticks its box in the tree.
        r.panel->FavoriteTabs->tabCloseRequested(2);
        QCOMPARE(r.TabTexts(), (QStringList{"Standard", "Party\\2009\\Sommer"}));
        QCOMPARE(r.Item("Winter")->checkState(1), Qt::Unchecked);
    }

    void keysRenameAndRemoveTheFocusedNode()
    {
        Rig r(kFile);
        r.tree->show();
        r.tree->setCurrentItem(r.Item("Party"));
        QTreeWidgetItem* party = r.Item("Party");
        QTreeWidgetItem* sommer = r.Item("Sommer");
        // F2 asks for a new name, which is taken from typed.
        r.typed = {"Fest"};
        QTest::keyClick(r.tree.get(), Qt::Key_F2);
        QVERIFY(r.Item("Fest"));
        // The view changes the renamed node's item; the items of the others stay.
        QCOMPARE(r.Item("Fest"), party);
        QCOMPARE(r.Item("Sommer"), sommer);
        QCOMPARE(r.TabTexts(), (QStringList{"Standard", "Fest\\Winter"}));

        r.tree->setCurrentItem(r.Item("Winter"));
        // The delete confirmation is answered yes in advance.
        r.questions.Script(kAnswerYes);
        QTest::keyClick(r.tree.get(), Qt::Key_Delete, Qt::ControlModifier);
        QVERIFY(!r.Item("Winter"));
        QCOMPARE(r.TabTexts(), QStringList{"Standard"});
        // The playlist is gone from the database too, under its renamed path.
        QCOMPARE(r.db->FindPlaylist(u"Fest\\Winter"), nullptr);

        // Left goes to the parent of a leaf, then collapses the open group.
        r.tree->setCurrentItem(r.Item("Sommer"));
        // Sommer is a leaf, so Left moves to 2009; a second Left collapses 2009, and Right opens
        // it again.
        QTest::keyClick(r.tree.get(), Qt::Key_Left);
        QCOMPARE(r.tree->currentItem()->text(0), QString("2009"));
        QTest::keyClick(r.tree.get(), Qt::Key_Left);
        QVERIFY(!r.tree->currentItem()->isExpanded());
        QTest::keyClick(r.tree.get(), Qt::Key_Right);
        QVERIFY(r.tree->currentItem()->isExpanded());
    }
};

QTEST_MAIN(PlaylistTreeTest)
#include "PlaylistTreeTest.moc"
