/*
 * Drives the music-database panel against a started core. Each test builds a Rig, which starts the
 * core, adds six titles in the /m/Rock, /m/Pop and /m/Pop/Live folders, commits them and has the
 * panel show all of them. The checks then work the grid model, the filter edit and filter row,
 * grouping, ratings, drag data, the saved grid state, the folder tree and the print preview, and
 * read each result back from the model or from the core's database and playlist. Filtering goes
 * through Rig::Type, which moves the core's clock past the quiet time and ticks the core, so no
 * test waits in real time. The state test runs two Rigs one after the other and carries only the
 * stored settings text between them.
 */
#include "support/CoreRig.h"
#include "ui/musicdb/TMusicDbPanel.h"
#include "ui/views/TDataFilterRow.h"
#include "ui/views/TDataView.h"
#include "ui/views/TDataViewItemModel.h"
#include "ui/views/TDataViewPrint.h"
#include "ui/views/TDirTreeView.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

namespace {

// The objects of a core the panel shows, as the main window gives them.
TMusicDbPanel::Parts PartsOf(TDMCore& dm)
{
    return {dm.DataView(), dm.DataSearch(), dm.MusicDB(), dm.PlaylistFill(),
            dm.Settings().Controls};
}

// A started core with six titles in two folders, and the panel over it.
struct Rig {
    // Members are built in declaration order, so the core is started before dm is taken from it,
    // and dm exists before the panel takes its parts; these three must keep this order.
    CoreRig core;
    std::unique_ptr<TDMCore> dm = core.Start();
    TMusicDbPanel panel{PartsOf(*dm)};
    // Written by OnStatusChanged, so it holds the last status text the panel asked for.
    QString status;

    Rig()
    {
        const char* rows[][3] = {
            {"/m/Rock/1.mp3", "ABBA", "Waterloo"}, {"/m/Rock/2.mp3", "Queen", "Innuendo"},
            {"/m/Rock/3.ogg", "ABBA", "Fernando"}, {"/m/Pop/4.mp3", "Nena", "Irgendwie"},
            {"/m/Pop/5.mp3", "Queen", "Bicycle"},  {"/m/Pop/Live/6.mp3", "Falco", "Jeanny"}};
        for (const auto& r : rows) {
            auto t = std::make_unique<TPlayerTitle>();
            t->FileName = r[0];
            t->Interpret = r[1];
            t->Title = r[2];
            // Every title lasts 125 s, shown as 2:05; six of them sum to 750 s, the 12:30 the
            // footer shows.
            t->Length = 125;
            dm->MusicDB().AddTitle(t);
        }
        // The commit comes before ShowAll, which reads the titles back through Count() and
        // TitleAt().
        dm->MusicDB().CommitNewTitles();
        // The status is the view's text for the whole database count: 6/6 before any filter, 3/6
        // after one that keeps three rows.
        panel.OnStatusChanged = [this] {
            status = dm->DataView().StatusText(dm->MusicDB().Count());
        };
        panel.resize(900, 400);
        panel.show();
        ShowAll();
    }
    void ShowAll()
    {
        TTitleList all;
        for (int i = 0; i < dm->MusicDB().Count(); ++i) all.push_back(dm->MusicDB().TitleAt(i));
        panel.ShowTitles(all);
    }
    QAbstractItemModel* Model() { return panel.Grid->model(); }
    void Type(const QString& text)
    {
        panel.FilterEdit->setText(text);
        // The filter applies only after a quiet time on the core's clock; moving that clock 1500
        // ms and calling ClockTick lets it run at once instead of waiting.
        core.clock.Advance(1500);
        dm->ClockTick();
    }
};

}  // namespace

class MusicDbPanelTest : public QObject {
    Q_OBJECT
private slots:
    void gridShowsTheTitlesWithCaptionsFooterAndStatus()
    {
        Rig r;
        // Fourteen columns, the same count the print test loops over.
        QCOMPARE(r.Model()->columnCount(), 14);
        QCOMPARE(r.Model()->headerData(7, Qt::Horizontal).toString(), QString("Länge"));
        QCOMPARE(r.Model()->rowCount(), 6);
        QCOMPARE(r.Model()->index(0, int(TDataColumn::LengthCol)).data().toString(),
                 QString("2:05"));
        QCOMPARE(r.Model()->index(0, int(TDataColumn::FavoritCol)).data(Qt::CheckStateRole).toInt(),
                 int(Qt::Unchecked));
        QCOMPARE(r.status, QString("6/6 Titel"));
        QCOMPARE(r.panel.Grid->FocusedRow(), 0);
        r.panel.FooterBtn->click();
        QVERIFY(r.panel.Footer->isVisible());
        // The footer sums the length column: 6 × 125 s = 750 s = 12:30.
        QCOMPARE(r.panel.Footer->text(), QString("Summe Länge: 12:30"));

        // A click on a header sorts by that column's rules.
        r.panel.Grid->sortByColumn(int(TDataColumn::InterpretCol), Qt::DescendingOrder);
        // Descending by interpret puts Queen, the last name in the alphabet of the four, in row 0.
        QCOMPARE(r.Model()->index(0, int(TDataColumn::InterpretCol)).data().toString(),
                 QString("Queen"));
    }

    void searchAppliesAfterTheQuietTimeAndResets()
    {
        Rig r;
        // The searched columns are given as bits. With these settings the two words match apart:
        // "abba jeanny" keeps both ABBA rows and Falco's "Jeanny", three of six.
        r.dm->DataSearch().FilterColumns = 0b00011;
        r.dm->DataSearch().EnhFilter = true;
        r.Type("abba jeanny");
        QCOMPARE(r.Model()->rowCount(), 3);
        QCOMPARE(r.panel.HitLabel->text(), QString(" [3 Treffer]"));
        QVERIFY(r.panel.ResetFilterBtn->isEnabled());
        // The hit label's tooltip shows the filter expression built from the words.
        QVERIFY(r.panel.HitLabel->toolTip().contains("like '*abba*'"));
        QCOMPARE(r.status, QString("3/6 Titel"));

        // Ctrl+R on the grid resets the search: all six rows, an empty edit and hit label, and the
        // reset button off.
        QTest::keyClick(r.panel.Grid, Qt::Key_R, Qt::ControlModifier);
        QCOMPARE(r.Model()->rowCount(), 6);
        QVERIFY(r.panel.FilterEdit->text().isEmpty());
        QVERIFY(r.panel.HitLabel->text().isEmpty());
        QVERIFY(!r.panel.ResetFilterBtn->isEnabled());
    }

    void filterRowPicksAndGrouping()
    {
        Rig r;
        r.panel.FilterRowBtn->click();
        QComboBox* interpret = r.panel.FilterRow->Cell(int(TDataColumn::InterpretCol));
        // The length column has no filter-row pick, so its cell is disabled.
        QVERIFY(!r.panel.FilterRow->Cell(int(TDataColumn::LengthCol))->isEnabled());
        // The value is set through the core's data view, and the combo box follows it.
        r.dm->DataView().SetFilterRowValue(TDataColumn::InterpretCol, "(Alle mit Eintrag)");
        QCOMPARE(interpret->currentText(), QString("(Alle mit Eintrag)"));
        // Matching ignores case: "queen" keeps Innuendo and Bicycle.
        r.dm->DataView().SetFilterRowValue(TDataColumn::InterpretCol, "queen");
        QCOMPARE(r.Model()->rowCount(), 2);
        QCOMPARE(r.panel.HitLabel->text(), QString(" [2 Treffer]"));

        r.panel.SetFilterColumns(0);
        r.Type("");  // an empty text removes the filter row's condition too
        // A text and then an empty one again still end with all six rows shown.
        r.Type("x");
        r.Type("");
        QCOMPARE(r.Model()->rowCount(), 6);

        r.panel.GroupByBtn->click();
        QVERIFY(r.panel.GroupByBox->isVisible());
        // Grouping by interpret hides that column and leaves four group rows, one each for ABBA,
        // Queen, Nena and Falco.
        r.panel.GroupByColumn(int(TDataColumn::InterpretCol));
        QVERIFY(r.panel.Grid->isColumnHidden(int(TDataColumn::InterpretCol)));
        QCOMPARE(r.Model()->rowCount(), 4);
        const QModelIndex abba = r.Model()->index(0, 0);
        QCOMPARE(abba.data().toString(), QString("Interpret: ABBA (2 Titel)"));
        // The ABBA group holds its two titles with Waterloo first, as they were added, so Fernando
        // is child 1.
        QCOMPARE(r.Model()->rowCount(abba), 2);
        QCOMPARE(r.Model()->index(1, int(TDataColumn::TitleCol), abba).data().toString(),
                 QString("Fernando"));
        // Each child row names its group row as parent.
        QCOMPARE(r.Model()->parent(r.Model()->index(1, 0, abba)), abba);
        // With the first column hidden the group text moves to the first one on show.
        r.panel.Grid->setColumnHidden(int(TDataColumn::FavoritCol), true);
        QCOMPARE(r.Model()->index(0, int(TDataColumn::DiscNumberCol)).data().toString(),
                 QString("Interpret: ABBA (2 Titel)"));
        r.panel.Grid->setColumnHidden(int(TDataColumn::FavoritCol), false);
        QCOMPARE(r.Model()->index(0, 0).data().toString(), QString("Interpret: ABBA (2 Titel)"));

        QTest::keyClick(r.panel.Grid, Qt::Key_G,
                        Qt::ControlModifier);  // off: ungrouped, column back
        QVERIFY(!r.panel.GroupByBox->isVisible());
        QVERIFY(!r.panel.Grid->isColumnHidden(int(TDataColumn::InterpretCol)));
        QCOMPARE(r.Model()->rowCount(), 6);
    }

    void ratingPickAppliesToTheSelectionAndDragsCarryPaths()
    {
        Rig r;
        QTest::keyClick(r.panel.Grid, Qt::Key_Backslash);  // swallowed
        r.panel.Grid->selectAll();
        // With every row selected, setting the rating in a single row's cell sets it on all six
        // titles.
        QVERIFY(
            r.Model()->setData(r.Model()->index(2, int(TDataColumn::NoteCol)), 5, Qt::EditRole));
        for (int i = 0; i < 6; ++i) QCOMPARE(int(r.dm->MusicDB().TitleAt(i)->Note), 5);
        // A rating of 5 is shown as "  Top", leading spaces included.
        QCOMPARE(r.Model()->index(4, int(TDataColumn::NoteCol)).data().toString(),
                 QString("  Top"));

        r.panel.Grid->selectionModel()->clearSelection();
        // With the selection cleared, the favourite tick changes only the focused row 3; row 2
        // stays off.
        r.panel.Grid->FocusRow(3);
        QVERIFY(r.Model()->setData(r.Model()->index(3, 0), int(Qt::Checked), Qt::CheckStateRole));
        QVERIFY(r.dm->MusicDB().TitleAt(3)->Favorit);
        QVERIFY(!r.dm->MusicDB().TitleAt(2)->Favorit);

        // Drag data for one row is that title's file name under the titles MIME type.
        std::unique_ptr<QMimeData> mime(r.Model()->mimeData({r.Model()->index(3, 0)}));
        QVERIFY(mime);
        QCOMPARE(QString::fromUtf8(mime->data("application/x-duomix-titles")),
                 r.dm->MusicDB().TitleAt(3)->FileName);

        // Ctrl+Up puts the focused title into the active playlist, giving it one row.
        QTest::keyClick(r.panel.Grid, Qt::Key_Up, Qt::ControlModifier);
        QCOMPARE(r.dm->ActPlayList().DataRowCount(), 1);

        // Ctrl+Delete is not taken until the removal of titles exists.
        QKeyEvent remove(QEvent::KeyPress, Qt::Key_Delete, Qt::ControlModifier);
        QApplication::sendEvent(r.panel.Grid, &remove);
        QCOMPARE(r.dm->MusicDB().Count(), 6);
    }

    void gridStateComesBackAtTheNextStart()
    {
        // The saved text is all that is carried into the second Rig.
        QString stored;
        {
            Rig r;
            QHeaderView* header = r.panel.Grid->header();
            // Each step changes one part of the state (order, width, hidden column, sort,
            // grouping) so that each has something to restore.
            header->moveSection(header->visualIndex(int(TDataColumn::TitleCol)), 0);
            header->resizeSection(int(TDataColumn::TitleCol), 177);
            r.panel.Grid->setColumnHidden(int(TDataColumn::YearCol), true);
            r.panel.Grid->sortByColumn(int(TDataColumn::InterpretCol), Qt::DescendingOrder);
            r.panel.GroupByBtn->click();
            r.panel.GroupByColumn(int(TDataColumn::GenreCol));
            r.panel.SaveSettings();
            stored = r.dm->Settings().Controls.DataViewState;
            // The stored text starts with the first shown column and its width of 177.
            QVERIFY(stored.startsWith("cols=4:177,"));
            QVERIFY(r.dm->Settings().Controls.GroupByColumn);
        }
        Rig r;
        // A new Rig starts from its own settings, so the saved text and the grouping flag are
        // copied in before LoadSettings.
        TControlSettings& controls = r.dm->Settings().Controls;
        controls.DataViewState = stored;
        controls.GroupByColumn = true;
        r.panel.LoadSettings();
        QHeaderView* header = r.panel.Grid->header();
        QCOMPARE(header->logicalIndex(0), int(TDataColumn::TitleCol));
        QCOMPARE(header->sectionSize(int(TDataColumn::TitleCol)), 177);
        QVERIFY(r.panel.Grid->isColumnHidden(int(TDataColumn::YearCol)));
        QCOMPARE(header->sortIndicatorSection(), int(TDataColumn::InterpretCol));
        QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);
        // Restoring the grouping brings back genre as the only group column, and it is hidden
        // while it groups.
        QCOMPARE(r.dm->DataView().GroupColumns(), std::vector<TDataColumn>{TDataColumn::GenreCol});
        QVERIFY2(r.panel.Grid->isColumnHidden(int(TDataColumn::GenreCol)), "while grouped");
        QVERIFY(r.panel.GroupByBox->isVisibleTo(&r.panel));
    }

    void playAllFillsTheListWithEveryVisibleRow()
    {
        Rig r;
        // The playlist holds one title before; after Play All with the two Queen rows shown it has
        // two rows, not three, the second a Queen title.
        r.dm->ActPlayList().AppendTitles({r.dm->MusicDB().TitleAt(0)}, false, false);
        r.Type("queen");
        r.panel.findChild<QToolButton*>("PlayAll_Btn")->click();
        QCOMPARE(r.dm->ActPlayList().DataRowCount(), 2);
        QCOMPARE(r.dm->ActPlayList().TitleAt(1)->Interpret, QString("Queen"));
    }

    void folderTreeFillsTheGridAndLocatesTitles()
    {
        Rig r;
        // The tree is built from the database's folder map, then the view is filled with Rebuild.
        r.dm->DirTree().Build(r.dm->MusicDB().FolderMap());
        TDirTreeView tree(r.dm->DirTree());
        tree.Rebuild();
        TTitleList shown;
        tree.OnSelectionTitles = [&] { shown = tree.SelectionTitles(); };
        // Selecting all roots hands all six titles to OnSelectionTitles.
        tree.SelectAllRoots();
        QCOMPARE(int(shown.size()), 6);
        tree.ShowSubfolders = false;
        // The path is matched regardless of case; with ShowSubfolders off only the one title of
        // the Live folder is handed on.
        QVERIFY(tree.LocateFolder("/M/pop/live/6.mp3"));
        QCOMPARE(tree.currentItem()->text(0), QString("Live"));
        QCOMPARE(int(shown.size()), 1);
        // An unknown folder fails and leaves the current item as it was.
        QVERIFY(!tree.LocateFolder("/m/Jazz/1.mp3"));
        QCOMPARE(tree.currentItem()->text(0), QString("Live"));

        // Even with no items given, the drag data carries the path of the selected folder's title.
        std::unique_ptr<QMimeData> mime(tree.mimeData({}));
        QVERIFY(mime);
        QVERIFY(mime->data("application/x-duomix-titles").endsWith("6.mp3"));
    }

    void printPreviewHidesTheReportColumnsAndRestoresThem()
    {
        Rig r;
        r.panel.Grid->setColumnHidden(int(TDataColumn::CommentCol), true);
        r.panel.Grid->setColumnHidden(int(TDataColumn::YearCol), true);
        QStringList seen;
        // The preview dialog runs its own loop inside PrintMusicDb, so this check is queued to run
        // while it is open: it records the title and the columns then shown, then closes the
        // dialog.
        QTimer::singleShot(50, [&] {
            auto* dialog = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            seen << dialog->windowTitle();
            for (int c = 0; c < 14; ++c) {
                if (!r.panel.Grid->isColumnHidden(c)) seen << DataColumnCaption(TDataColumn(c));
            }
            dialog->reject();
        });
        r.panel.PrintMusicDb();
        // During the preview only the report columns show; Comment and Year were hidden by the
        // test, the others such as Length and Favorit only for the print.
        QCOMPARE(seen, QStringList({"Vorschau auf die Duomix Druckausgabe", "CD-Nr", "Track",
                                    "Interpret", "Titel", "Album"}));
        // After the preview the panel's own choices come back: Length and Favorit shown again,
        // Year still hidden.
        QVERIFY(!r.panel.Grid->isColumnHidden(int(TDataColumn::LengthCol)));
        QVERIFY(!r.panel.Grid->isColumnHidden(int(TDataColumn::FavoritCol)));
        QVERIFY(r.panel.Grid->isColumnHidden(int(TDataColumn::YearCol)));

        QTemporaryDir dir;
        QPdfWriter pdf(dir.filePath("report.pdf"));
        // Rendering the grid into a PDF answers 1 for these six rows.
        QCOMPARE(TDataViewPrint::Render(*r.panel.Grid, pdf), 1);
    }
};

QTEST_MAIN(MusicDbPanelTest)
#include "MusicDbPanelTest.moc"
