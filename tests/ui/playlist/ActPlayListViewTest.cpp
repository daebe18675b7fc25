/*
 * Tests the current-playlist view over a PlaylistFixture. Each Rig links the list's RowsChanged to
 * SyncFromList, and the view is brought up to date with list changes through that link. The checks
 * cover the column layout round trip, key commands, colours and row height, drops, keys of
 * commands not set, the context menu, and keeping the view's place on refresh. Indices from the
 * list, SelectedRows and CurrentRow run one above the model's rows: model rows 197 to 199 selected
 * give 198, 199 and 200, and a drop over model row 1 inserts at list index 2.
 */
#include "support/PlaylistFixture.h"
#include "ui/playlist/TActPlayListView.h"

#include <QHeaderView>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QtTest>

namespace {

struct Rig {
    PlaylistFixture f;
    TCurrentPlaylist& list = f.list;
    ScriptedQuestions& questions = f.questions;
    TPlaylistFill fill{f.list};
    TActPlayListView view{f.list, fill};

    TTitleList Titles(int n, const QString& prefix = "T") { return f.Titles(n, prefix); }
    Rig()
    {
        // Every list change reaches the view only by this call.
        QObject::connect(&list, &TCurrentPlaylist::RowsChanged, [this] { view.SyncFromList(); });
        view.resize(700, 300);
    }
};

}  // namespace

class ActPlayListViewTest : public QObject {
    Q_OBJECT
private slots:
    void headersColumnsAndLayoutRoundTrip()
    {
        Rig r;
        QHeaderView* header = r.view.horizontalHeader();
        QCOMPARE(r.view.model()->headerData(1, Qt::Horizontal).toString(), QString("Interpret"));
        QCOMPARE(r.view.model()->headerData(3, Qt::Horizontal).toString(), QString("Länge"));
        QCOMPARE(r.view.model()->headerData(1, Qt::Horizontal, Qt::TextAlignmentRole).toInt(),
                 int(Qt::AlignCenter));

        r.view.ApplyColumnVisibility(kPlaylistColumnDefaults);
        QVERIFY(!r.view.isColumnHidden(1));  // Interpret
        QVERIFY(!r.view.isColumnHidden(3));  // Länge
        QVERIFY(r.view.isColumnHidden(4));   // Genre
        QVERIFY(!r.view.isColumnHidden(6));  // Gespielt

        header->moveSection(header->visualIndex(7), 1);  // "Zuletzt gespielt" first
        header->resizeSection(7, 133);
        // The layout lists the 12 columns in shown order from visual place 1: after the move the
        // order is 7, 1, 2, 3, 4, so column 7 is entry 0 and Genre, column 4, is entry 4.
        const std::vector<TColumnSetting> layout = r.view.ColumnLayout();
        QCOMPARE(int(layout.size()), 12);
        QVERIFY(layout[0].header.startsWith("<Z>LASTPLAYED</Z>"));
        QCOMPARE(layout[0].width, 133);
        QCOMPARE(layout[4].width, 58);  // "Genre" is hidden and keeps its width

        Rig again;
        // A new view takes the layout back: column 7 at place 1 with its width, column 0 still at
        // place 0.
        again.view.ApplyColumnLayout(layout);
        QCOMPARE(again.view.horizontalHeader()->logicalIndex(1), 7);
        QCOMPARE(again.view.horizontalHeader()->sectionSize(7), 133);
        QCOMPARE(again.view.horizontalHeader()->logicalIndex(0), 0);
    }

    void keysEditTheList()
    {
        Rig r;
        r.list.AppendTitles(r.Titles(4), false, false);
        r.view.show();
        r.view.setCurrentIndex(r.view.model()->index(1, 1));
        r.view.selectRow(1);
        // Ctrl+Down moves the selected title one row down: T2 goes from list index 2 to 3, and the
        // selection follows it.
        QTest::keyClick(&r.view, Qt::Key_Down, Qt::ControlModifier);
        QCOMPARE(r.list.TitleAt(3)->Title, QString("T2"));
        QCOMPARE(r.view.SelectedRows(), std::vector<int>{3});

        // Everything selected and Ctrl+Del: the clear-all question.
        r.view.selectAll();
        // "Ja" is scripted before the key, so the question is answered at once and the list is
        // emptied.
        r.questions.Script(kAnswerYes);
        QTest::keyClick(&r.view, Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(r.questions.asked.size(), size_t(1));
        QCOMPARE(r.questions.asked[0].text,
                 QString("Sollen wirlich alle Titel aus der Playliste entfernt werden?"));
        QCOMPARE(r.view.model()->rowCount(), 0);
    }

    void ratingColourAndRowHeight()
    {
        Rig r;
        const TTitleList titles = r.Titles(1);
        titles[0]->Note = 5;
        r.list.AppendTitles(titles, false, false);
        const QModelIndex note =
            r.view.model()->index(0, TActPlayListModel::ModelColumn(TPlaylistColumn::Note));
        // A rating of 5 draws the note in pure green.
        QCOMPARE(r.view.model()->data(note, Qt::ForegroundRole).value<QColor>(), QColor(0, 255, 0));
        // While the title's deck state is Playing, its row gets a dark green background and white
        // text.
        r.view.Model().DeckStateOf = [](const TPlayerTitle*) { return TDeckRowState::Playing; };
        const QModelIndex title =
            r.view.model()->index(0, TActPlayListModel::ModelColumn(TPlaylistColumn::Title));
        QCOMPARE(r.view.model()->data(title, Qt::BackgroundRole).value<QColor>(),
                 QColor(0, 164, 0));
        QCOMPARE(r.view.model()->data(title, Qt::ForegroundRole).value<QColor>(),
                 QColor(Qt::white));

        r.view.ApplyFont(12, true, false);
        const double dpi = r.view.screen()->logicalDotsPerInchY();
        // Row height is twice the point size, scaled by the screen dpi over 96: 12 points give 24
        // at 96 dpi and 36 at 144 dpi.
        QCOMPARE(r.view.verticalHeader()->defaultSectionSize(), int(12 * 2 * (dpi / 96.0)));
        QVERIFY(r.view.font().bold());
    }

    void dropAppendsBelowAndInsertsOverARow()
    {
        Rig r;
        r.list.AppendTitles(r.Titles(3), false, false);
        const TTitleList extra = r.Titles(2, "D");
        // Drops resolve paths only among the two extra titles, so the path in the drag data picks
        // which one arrives.
        r.view.ResolveTitles = [&](const QStringList& paths) {
            TTitleList found;
            for (const TTitleRef& t : extra) {
                if (paths.contains(t->FileName)) found.push_back(t);
            }
            return found;
        };
        r.view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&r.view));
        const auto drop = [&](const QPoint& at, const QString& path) {
            QMimeData mime;
            mime.setData(TActPlayListView::kTitlesMime, path.toUtf8());
            r.view.HandleDrop(at, &mime);
        };
        // A drop below the last row appends: with T1 to T3 at list indices 1 to 3, D1 lands at 4.
        drop(QPoint(50, r.view.viewport()->height() - 5), extra[0]->FileName);
        QCOMPARE(r.list.TitleAt(4)->Title, QString("D1"));
        // A drop over a row inserts before it: over model row 1, which is T2, D2 takes list index
        // 2 and T2 moves to 3.
        drop(r.view.visualRect(r.view.model()->index(1, 1)).center(), extra[1]->FileName);
        QCOMPARE(r.list.TitleAt(2)->Title, QString("D2"));
        QCOMPARE(r.list.TitleAt(3)->Title, QString("T2"));

        // A row dragged below the rows moves to the last one.
        QMimeData row;
        // The row format carries a list index as text; "1" is T1, which moves to the end, index 5,
        // and becomes the current row.
        row.setData("application/x-duomix-playlist-row", "1");
        r.view.HandleDrop(QPoint(50, r.view.viewport()->height() - 5), &row);
        QCOMPARE(r.list.TitleAt(5)->Title, QString("T1"));
        QCOMPARE(r.list.CurrentRow(), 5);
    }

    void keysOfCommandsNotBuiltAreNotTaken()
    {
        Rig r;
        r.list.AppendTitles(r.Titles(2), false, false);
        r.view.show();
        QKeyEvent save(QEvent::KeyPress, Qt::Key_S, Qt::ControlModifier);
        QApplication::sendEvent(&r.view, &save);
        // Without OnSavePlaylist, Ctrl+S is left unaccepted for others to take; once it is set,
        // the same key is taken and calls it once.
        QVERIFY(!save.isAccepted());
        int saves = 0;
        r.view.OnSavePlaylist = [&] { ++saves; };
        QKeyEvent again(QEvent::KeyPress, Qt::Key_S, Qt::ControlModifier);
        QApplication::sendEvent(&r.view, &again);
        QVERIFY(again.isAccepted());
        QCOMPARE(saves, 1);
    }

    void contextMenuOpensOnRelease()
    {
        Rig r;
        r.list.AppendTitles(r.Titles(3), false, false);
        r.view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&r.view));
        const QPoint row = r.view.visualRect(r.view.Model().index(1, 1)).center();
        // The press alone opens no menu.
        QTest::mousePress(r.view.viewport(), Qt::RightButton, {}, row);
        QVERIFY(!QApplication::activePopupWidget());
        QStringList entries;
        // Queued before the release so it runs while the menu is open: it keeps the non-empty
        // texts, which skips separators, and closes the menu.
        QTimer::singleShot(50, [&entries] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                for (QAction* a : menu->actions()) {
                    if (!a->text().isEmpty()) entries << a->text();
                }
                menu->close();
            }
        });
        QTest::mouseRelease(r.view.viewport(), Qt::RightButton, {}, row);
        QCOMPARE(entries.first(), QString("Neue Playliste..."));
        QCOMPARE(entries.last(), QString("Optionen..."));
    }

    // A rating or a counted play repaints the rows: the title on air must stay in sight.
    void refreshKeepsScrollCurrentRowAndSelection()
    {
        Rig r;
        const TTitleList titles = r.Titles(300);
        r.list.AppendTitles(titles, false, false);
        r.view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&r.view));
        r.view.setCurrentIndex(r.view.Model().index(199, 1));
        r.view.selectionModel()->select(
            QItemSelection(r.view.Model().index(197, 0), r.view.Model().index(199, 12)),
            QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // Row 199 is scrolled to the centre, so the scroll value is above zero and its keeping can
        // be checked.
        r.view.scrollTo(r.view.Model().index(199, 1), QAbstractItemView::PositionAtCenter);
        const int scroll = r.view.verticalScrollBar()->value();
        QVERIFY(scroll > 0);
        const QModelIndex note =
            r.view.Model().index(199, TActPlayListModel::ModelColumn(TPlaylistColumn::Note));
        const QString noteBefore = r.view.Model().data(note, Qt::DisplayRole).toString();

        titles[199]->Note = 5;
        // Refreshing one title and the play columns of another must keep the scroll value, the
        // current row and the selection, while the rating's text changes.
        r.list.RefreshTitle(titles[199].Get());  // as a rating does
        r.list.RefreshPlayColumns(titles[5].Get());
        QCOMPARE(r.view.verticalScrollBar()->value(), scroll);
        QCOMPARE(r.view.currentIndex().row(), 199);
        QCOMPARE(r.view.SelectedRows(), (std::vector<int>{198, 199, 200}));
        QVERIFY(r.view.Model().data(note, Qt::DisplayRole).toString() != noteBefore);

        // New rows keep the place as far as it goes.
        r.list.AppendTitles(r.Titles(2, "N"), false, false);
        // Two more rows at the end leave the scroll value as it was, with 302 rows in all.
        QCOMPARE(r.view.verticalScrollBar()->value(), scroll);
        QCOMPARE(r.view.Model().rowCount(), 302);
    }
};

QTEST_MAIN(ActPlayListViewTest)
#include "ActPlayListViewTest.moc"
