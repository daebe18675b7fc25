/*
 * Exercises three list panels as a user would: the wishlist, the play history and the jingle card
 * grid, each built over its core list filled with titles from a MusicDBRig. Each test fills the
 * core object, builds the panel over it, shows it and waits for exposure before reading the model,
 * clicking buttons or sending mouse clicks, because visual rectangles only hold once the widget is
 * shown. Pre-listen hooks are replaced by lambdas that record the title, so the tests check what a
 * panel hands on without playing it. Shot saves a picture of each filled panel at the end.
 */
#include "core/decks/TJinglePlayer.h"
#include "core/playlist/THistory.h"
#include "core/playlist/TJingleList.h"
#include "core/playlist/TWishlist.h"
#include "core/settings/TIniImage.h"
#include "support/MusicDBRig.h"
#include "support/PlayerRig.h"
#include "ui/UiTestSupport.h"
#include "ui/decks/TJingleCardDelegate.h"
#include "ui/decks/TJingleCardModel.h"
#include "ui/decks/TJinglePanel.h"
#include "ui/playlist/THistoryModel.h"
#include "ui/playlist/THistoryPanel.h"
#include "ui/playlist/TWishlistModel.h"
#include "ui/playlist/TWishlistPanel.h"
#include "ui/widgets/TTrackBar.h"

#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QProgressBar>
#include <QSlider>
#include <QTableView>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>

namespace {

// With DUOMIX_SHOT_DIR set, the filled panel is written there to be looked at.
void Shot(QWidget& widget, const char* name)
{
    // An unset or empty variable skips the grab, so normal runs write no files.
    const QByteArray dir = qgetenv("DUOMIX_SHOT_DIR");
    if (!dir.isEmpty()) widget.grab().save(QString::fromLocal8Bit(dir) + "/" + name + ".png");
}

// Five artist names; the history test cycles through them with i % 5 across twenty titles.
const char* const kArtists[] = {"ABBA", "Queen", "Nena", "Falco", "Madonna"};

}  // namespace

class ListPanelsTest : public QObject {
    Q_OBJECT
private slots:
    void wishlistShowsWishesWithTheDeckRowColoured()
    {
        MusicDBRig rig;
        SYSTEM_IMAGE system;
        TWishlist wishes({rig.questions, system, rig.clock});
        TTitleList titles;
        for (int i = 0; i < 5; ++i) {
            TPlayerTitle* t = rig.Add(QString("/m/%1.mp3").arg(i), kArtists[i]);
            t->Title = QString("Titel %1").arg(i + 1);
            t->PlayCount = i;
            // The first wish keeps LastPlay 0, so one row has no last play while the other four
            // get distinct values.
            t->LastPlay = i ? 46080.5 + i : 0;
            titles.push_back(t);
        }
        wishes.AddToWishlist(titles);
        TWishlistPanel panel(wishes);
        panel.resize(720, 220);
        // titles[1] is the wish in row 1, the one the deck hook below reports as playing.
        const TPlayerTitle* onDeck = titles[1].Get();
        panel.Model->DeckStateOf = [onDeck](const TPlayerTitle* t) {
            return t == onDeck ? TDeckRowState::Playing : TDeckRowState::None;
        };
        // Refresh comes after the hook is set, so the rows are built with it in place.
        panel.Refresh();
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QCOMPARE(panel.Model->rowCount(), 5);
        // The Data column stays in the model but the grid hides it.
        QVERIFY(panel.Grid->isColumnHidden(TWishlist::Data));
        QCOMPARE(panel.Model->headerData(TWishlist::Lastplayed, Qt::Horizontal, Qt::DisplayRole)
                     .toString(),
                 QString("Zuletzt gespielt"));
        const QModelIndex coloured = panel.Model->index(1, TWishlist::Title);
        // Only row 1 is on the deck, so only it gets the fill and white text; the Lastplayed cell
        // of the same row has no foreground, so the colouring covers only some columns.
        QCOMPARE(coloured.data(Qt::BackgroundRole).value<QColor>(), QColor(0, 164, 0));
        QCOMPARE(coloured.data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::white));
        QVERIFY(!panel.Model->index(1, TWishlist::Lastplayed).data(Qt::ForegroundRole).isValid());
        // Pre-listening sends the focused wish's title.
        TPlayerTitle* preListened = nullptr;
        panel.OnPreListen = [&](TPlayerTitle* title) { preListened = title; };
        // Pre-listen uses the grid's current row; column 0 is enough to pick that row.
        panel.Grid->setCurrentIndex(panel.Model->index(1, 0));
        panel.PrePlayWishTitleBtn->click();
        QCOMPARE(preListened, wishes.WishAt(1));
        QCOMPARE(panel.WlDeleteAlldBtn->toolTip(),
                 QString("Alle Titel aus der\nWunschliste entfernen"));

        // The layout survives as text.
        panel.Grid->setColumnWidth(TWishlist::Title, 240);
        // A second panel over the same wishes takes the first one's layout text, so the width of
        // 240 must survive the trip through a string.
        TWishlistPanel again(wishes);
        again.ApplyLayout(panel.LayoutText());
        QCOMPARE(again.Grid->columnWidth(TWishlist::Title), 240);
        Shot(panel, "wishlist");

        // The context menu's bold and size reach the grid and the window's settings.
        panel.ApplyFont(10, false, true);
        // OnFontChanged is hooked after ApplyFont, so the starting 10 pt italic setting is not
        // recorded; only the two menu picks are.
        QList<std::tuple<int, bool, bool>> fonts;
        panel.OnFontChanged = [&fonts](int size, bool bold, bool italic) {
            fonts.append({size, bold, italic});
        };
        // PickFromNextPopup is armed before ShowContextMenu opens the menu, so the entry is ready
        // to be chosen when that popup appears.
        const auto pick = [&panel](const QString& submenu, const QString& entry) {
            PickFromNextPopup(submenu, entry);
            panel.ShowContextMenu(panel.Grid->mapToGlobal(QPoint(10, 10)));
        };
        pick({}, "Schrift Fett");
        pick("Schriftgröße:", "14");
        // Worked through: starting at 10, not bold, italic, the bold toggle reports (10, true,
        // true); the size pick then reports (14, true, true), keeping both style flags.
        QCOMPARE(fonts, (QList<std::tuple<int, bool, bool>>{{10, true, true}, {14, true, true}}));
        QCOMPARE(panel.Grid->font().pointSize(), 14);
        QVERIFY(panel.Grid->font().bold());
    }

    void historyShowsTwentyLinesThatFollowEdits()
    {
        MusicDBRig rig;
        THistory history;
        std::vector<TPlayerTitle*> titles;
        for (int i = 0; i < 20; ++i) {
            TPlayerTitle* t = rig.Add(QString("/m/h%1.mp3").arg(i), kArtists[i % 5]);
            t->Title = QString("Song %1").arg(i + 1);
            t->Genre = i % 2 ? "Pop" : "Rock";
            t->Note = int8_t(i % 6);
            // Play times step by 200 seconds from 20:00:00, so title 3 gets 20:10:00.
            history.AddToHistory(t, QTime(20, 0).addSecs(i * 200).toString("HH:mm:ss"));
            titles.push_back(t);
        }
        THistoryPanel panel(history);
        panel.resize(620, 460);
        panel.Refresh();
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QCOMPARE(panel.Model->rowCount(), 20);
        // No Refresh follows the edit, so the changed artist must show through the model without a
        // rebuild; row 0 holds the first title added.
        titles[0]->Interpret = "Neue Band";
        QCOMPARE(panel.Model->index(0, THistory::Interpret).data().toString(),
                 QString("Neue Band"));
        // A width of 10 is below the time column's floor, so ColumnWidths reports 50 for it.
        panel.ApplyColumnWidths({10, 120, 160, 80, 60});
        QCOMPARE(panel.ColumnWidths().front(), 50);  // the time column keeps 50..100
        panel.ApplyColumnWidths({70, 140, 200, 80, 70});
        Shot(panel, "history");
        panel.ClearHistoryBtn->click();
        QCOMPARE(panel.Model->rowCount(), 0);
    }

    void jinglePanelShowsSixCardsWithOnePlaying()
    {
        MusicDBRig rig;
        PlayerRig player;
        TJingleList cards(*rig.db, rig.questions);
        TTitleList titles;
        // The six jingle titles are made here rather than through the rig and are kept alive in
        // owned.
        std::vector<std::unique_ptr<TPlayerTitle>> owned;
        const char* const names[] = {"Station Call", "Opener",  "Top Of The Hour",
                                     "Drop",         "Airhorn", "Good Night"};
        for (int i = 0; i < 6; ++i) {
            owned.push_back(std::make_unique<TPlayerTitle>());
            TPlayerTitle* t = owned.back().get();
            // Card 2 plays five.wav, the file whose playback the test follows; the others use
            // short1.wav.
            t->FileName = AudioFixtures::Path(i == 2 ? "five.wav" : "short1.wav");
            t->Interpret = "Radio Duomix";
            t->Title = names[i];
            // Lengths run 3, 10, 17 and so on; card 0, with 3, shows as 0:03.
            t->Length = float(i * 7 + 3);
            titles.push_back(t);
        }
        cards.AddJingles(titles, false);
        TJinglePlayer jingle(*player.player);
        TJinglePanel panel(cards, jingle);
        panel.resize(640, 420);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QCOMPARE(panel.Model->rowCount(), 6);
        QCOMPARE(panel.Model->index(0).data(TJingleCardModel::LengthRole).toString(),
                 QString("0:03"));
        // The volume slider and its label run opposite ways: 15 shows 85, and 40 later gives a
        // player volume of 60, both being 100 minus the slider value.
        QCOMPARE(panel.JpVolume->value(), 15);
        QCOMPARE(panel.JpVolumeShown->text(), QString("85"));
        TPlayerTitle* preListened = nullptr;
        panel.OnPreListen = [&](TPlayerTitle* title) { preListened = title; };
        panel.JingleGrid->setCurrentIndex(panel.Model->index(4));
        panel.PrePlayJingle_Btn->click();
        QCOMPARE(preListened, cards.TitleAt(4));

        // The card's play button plays it; the label, the bar and the meters follow.
        const QRect card = panel.JingleGrid->visualRect(panel.Model->index(2));
        // The click point comes from the card rectangle shrunk by 3 pixels on each side, the
        // rectangle the test passes to PlayButtonRect.
        const QPoint button =
            TJingleCardDelegate::PlayButtonRect(card.adjusted(3, 3, -3, -3)).center();
        QTest::mouseClick(panel.JingleGrid->viewport(), Qt::LeftButton, {}, button);
        QVERIFY(player.player->IsPlaying());
        QVERIFY(panel.JingleTitle->text().contains("<b>Top Of The Hour</b>"));
        QVERIFY(jingle.Plays(titles[2].Get()));
        // Rendering 900 moves the position to at least 800 out of a 5000 maximum and lifts both
        // channel meters.
        player.Render(900);
        QVERIFY(panel.JpPosition->value() >= 800);
        QCOMPARE(panel.JpPosition->maximum(), 5000);
        // The played part is marked up to the thumb.
        QCOMPARE(panel.JpPosition->SelectionStart(), 0);
        QCOMPARE(panel.JpPosition->SelectionEnd(), panel.JpPosition->value());
        QVERIFY(panel.JingleLeftChannel->value() > 0);
        QVERIFY(panel.JingleRightChannel->value() > 0);
        panel.JpVolume->setValue(40);
        QCOMPARE(player.player->Volume(), 60);
        // After the change, the volume bar's selection starts at the slider value.
        QCOMPARE(panel.JpVolume->SelectionStart(), 40);  // the volume that sounds
        Shot(panel, "jingleplayer");

        // Stop returns the position, its marked part and the left meter to zero.
        panel.JpStop->click();
        QCOMPARE(panel.JpPosition->value(), 0);
        QCOMPARE(panel.JpPosition->SelectionEnd(), 0);
        QCOMPARE(panel.JingleLeftChannel->value(), 0);
    }
};

QTEST_MAIN(ListPanelsTest)
#include "ListPanelsTest.moc"
