/*
 * Tests the main window end to end. Each test builds a TDMMain on a fresh QTemporaryDir through
 * TestEnv, then calls Start and WaitStarted (or StartActive) before touching any widget. Message
 * boxes are answered by handlers registered with OnNextMessageBox before the call that raises
 * them, so that call returns with the chosen button. Tests that span two runs build a second
 * window on the same directory after the first one's scope has ended, so whatever the first run
 * stored is read back. main builds a TDmApplication itself, so the last test can read its
 * exception counter.
 */
#include "DuomixVersion.h"
#include "core/base/SettingsStore.h"
#include "support/AudioFixtures.h"
#include "ui/MainWindowRig.h"
#include "ui/UiTestSupport.h"
#include "ui/app/TDMMain.h"
#include "ui/app/TDmApplication.h"
#include "ui/decks/TEqualizerPanel.h"

#include <QComboBox>
#include <QDockWidget>
#include <QLabel>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include "ui/musicdb/TMusicDbPanel.h"
#include "ui/musicdb/TMusicNavigator.h"
#include "ui/playlist/TActPlayListView.h"
#include "ui/playlist/TActPlaylistPanel.h"
#include "ui/views/TDataView.h"
#include "ui/views/TDirTreeView.h"
#include "ui/widgets/TLcdMatrix.h"

namespace {

// Counts the key presses a control receives.
class KeySpy : public QObject {
public:
    // Only KeyPress events are counted; every other event type passes uncounted.
    int presses = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) ++presses;
        // Returning false passes the event on to the control, so the spy watches without consuming
        // anything.
        return false;
    }
};

}  // namespace

class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    // Checks the started window: the title carries DUOMIX_VERSION, the sixteen docks appear in
    // exactly this caption order, the fade-in reaches full opacity, the clock matrix matches
    // status panel 5, and the Layouts folder exists under the data directory.
    void startsWithItsPanelsAndFadesIn()
    {
        QTemporaryDir dir;
        TDMMain w({}, TestEnv(dir));
        w.Start();
        WaitStarted(w);
        QCOMPARE(w.windowTitle(), QString("Duomix 3 (%1)").arg(DUOMIX_VERSION));
        const QStringList captions = {"Musik Navigator",
                                      "Player -1-",
                                      "Player -2-",
                                      "Fader",
                                      "Aktuelle Playliste",
                                      "Musikauswahl",
                                      "CD-Cover",
                                      "Spectrum",
                                      "Uhr",
                                      "Equalizer",
                                      "Verlauf",
                                      "Export",
                                      "Musik Tag's bearbeiten",
                                      "Wunschliste",
                                      "Jingleplayer",
                                      "Monitor"};
        QStringList shown;
        for (QDockWidget* dock : w.Panels()) shown.append(dock->windowTitle());
        // Comparing the lists also compares their order, so reordering the docks fails here even
        // when every caption is still present.
        QCOMPARE(shown, captions);
        // The fade-in keeps running after start, so QTRY_COMPARE polls until the alpha value
        // reaches 255.
        QTRY_COMPARE(w.AlphaBlendValue(), 255);
        // The colon shows that a time has been written; only after that does the comparison with
        // the matrix's first row carry any meaning.
        QTRY_VERIFY(w.StatusPanel(5)->text().contains(':'));
        QTRY_COMPARE(w.ClockMatrix->RowText(0).trimmed(), w.StatusPanel(5)->text());
        QVERIFY(QDir(dir.filePath("data") + "/Duomix/3.0/Layouts").exists());
    }

    // Window keys are taken before the focused control sees them: F7 with the database panel
    // hidden changes nothing, Pause never reaches the tree, and F8 moves the focus to the playlist
    // grid.
    void windowKeysAreConsumedEvenWhileTheirPanelIsHidden()
    {
        QTemporaryDir dir;
        TDMMain w({}, TestEnv(dir));
        QVERIFY(StartActive(w));
        w.findChild<QDockWidget*>("MusicDBPanel")->hide();
        QWidget* playlist = w.ActPlaylist->Grid;
        QWidget* folders = w.Navigator->DirTree;
        folders->setFocus();
        KeySpy spy;
        // The spy is installed on the tree itself, so a count of 0 shows that F7 and Pause were
        // consumed before the tree received them.
        folders->installEventFilter(&spy);
        QTest::keyClick(folders, Qt::Key_F7);
        QVERIFY2(folders->hasFocus(), "F7 with the database panel hidden does nothing");
        QCOMPARE(spy.presses, 0);
        QTest::keyClick(folders, Qt::Key_Pause);
        QCOMPARE(spy.presses, 0);
        QTest::keyClick(folders, Qt::Key_F8);
        QVERIFY(playlist->hasFocus());
    }

    void closingAsksAndNeinKeepsRunning()
    {
        QTemporaryDir dir;
        TDMMain w({}, TestEnv(dir));
        w.Start();
        WaitStarted(w);

        // While the core is busy, close is refused without any box; no handler is registered yet
        // for this step.
        w.Core().SetBusy(true);
        QVERIFY(!w.close());  // refused silently while loading
        w.Core().SetBusy(false);

        QString text;
        // This handler is set before close, so it answers the box that close raises; Btn_2 is the
        // Nein answer, which leaves the window running.
        OnNextMessageBox([&](TDMMessageBox* box) {
            text = box->Info->text();
            QCOMPARE(box->windowTitle(), QString("Duomix \"Frage\""));
            box->Btn_2->click();
        });
        QVERIFY(!w.close());
        QCOMPARE(text, QString("Duomix wirklich beenden?"));
        QVERIFY(w.isVisible());
        QVERIFY(!w.Core().ShuttingDown());
    }

    // Ticking DisableCheck and then answering Ja closes the window, and the Close confirmation is
    // stored as off. The second run therefore closes without any handler.
    void tickedJaClosesAndTheNextRunDoesNotAsk()
    {
        QTemporaryDir dir;
        {
            TDMMain w({}, TestEnv(dir));
            w.Start();
            WaitStarted(w);
            OnNextMessageBox([](TDMMessageBox* box) {
                box->DisableCheck->setChecked(true);
                box->Btn_1->click();
            });
            QVERIFY(w.close());
            QVERIFY(w.Core().ShuttingDown());
        }
        TDMMain second({}, TestEnv(dir));
        second.Start();
        WaitStarted(second);
        QVERIFY(!second.Core().Settings().Ini.System.Confirmation(ConfirmSwitch::Close));
        QVERIFY(second.close());
    }

    void focusedFolderComesBackAtTheNextStart()
    {
        QTemporaryDir dir;
        {
            TDMMain w({}, TestEnv(dir));
            w.Start();
            WaitStarted(w);
            // The folder "m" must take the focus in the tree, or the restart below would test
            // nothing.
            QVERIFY(w.Navigator->DirTree->FocusPathText("m"));
            w.Core().IniImage().System.Confirmation(ConfirmSwitch::Close) = false;
            QVERIFY(w.close());
        }
        TDMMain second({}, TestEnv(dir));
        second.Start();
        WaitStarted(second);
        QCOMPARE(second.Core().IniImage().System.last_db_selection, QString("m"));
        QCOMPARE(second.Navigator->DirTree->FocusedPathText(), QString("m"));
        second.Core().IniImage().System.Confirmation(ConfirmSwitch::Close) = false;
        QVERIFY(second.close());
    }

    // Both panels' "Auswahl der Wunschliste hinzufügen": question, duplicate notice, the panel
    // comes forward; the current playlist asks also without a selection.
    void selectionsGoToTheWishlistOnce()
    {
        QTemporaryDir dir;
        const TEnvironment env = TestEnv(dir);
        QFile db(dir.filePath("data/Duomix/3.0/DM_DB.dmd"));
        QVERIFY(db.open(QIODevice::Append));
        db.write("[/m/b.mp3]\r\nTAG=0 | C | D\r\n[/m/c.mp3]\r\nTAG=0 | E | F\r\n");
        db.close();
        TDMMain w({}, env);
        w.Start();
        WaitStarted(w);
        TWishlist& wishes = w.Core().Wishlist();
        QDockWidget* panel = w.Panel("WishlistPanel");
        panel->hide();
        const TTitleList all =
            w.Core().TitlesOfPaths({"/m/a.mp3", "/m/b.mp3", "/m/c.mp3"}, TOutsideFiles::Skip);
        QCOMPARE(int(all.size()), 3);

        // Answers the question with Ja and records the texts of this box and the next one.
        QStringList texts;
        // For noticeFollows, the notice handler is registered from inside the question handler,
        // before Btn_1 is clicked. It is therefore already in place for the box that this click
        // raises.
        const auto answerJa = [&texts](bool noticeFollows) {
            OnNextMessageBox([&texts, noticeFollows](TDMMessageBox* box) {
                texts << box->Info->text();
                if (noticeFollows) {
                    OnNextMessageBox([&texts](TDMMessageBox* notice) {
                        texts << notice->Info->text();
                        notice->Btn_1->click();
                    });
                }
                box->Btn_1->click();
            });
        };
        const QString question = "Die Ausgewählten Titel werden zur Wunschliste hinzugefügt";
        const QString notice =
            "Einige Titel sind bereits in der Wunschliste.\r\nDiese werden nicht nochmal "
            "eingefügt!";

        // Adding a and b asks only the question and yields two wishes.
        w.MusicDb->ShowTitles({all[0], all[1]});
        w.MusicDb->Grid->selectAll();
        answerJa(false);
        w.MusicDb->AddToWishlistBtn->click();
        QCOMPARE(texts, QStringList{question});
        QCOMPARE(wishes.Count(), 2);
        QVERIFY(panel->isVisible());

        texts.clear();
        // The same two titles again: both are already wished, so the notice follows and the count
        // stays at 2.
        answerJa(true);
        w.MusicDb->AddToWishlistBtn->click();
        QCOMPARE(texts, (QStringList{question, notice}));
        QCOMPARE(wishes.Count(), 2);

        // The playlist holds b twice and c: c is new, b is already wished.
        w.Core().ActPlayList().AppendTitles({all[1], all[2], all[1]}, false, false);
        // The grid is synced to the appended titles before selectAll. Worked through: b, c, b
        // contains only c as new, so the count goes from 2 to 3, and At(2) is c, whose TAG line
        // gives interpret "E".
        w.ActPlaylist->Grid->SyncFromList();
        w.ActPlaylist->Grid->selectAll();
        texts.clear();
        answerJa(true);
        w.ActPlaylist->AddToWishlistBtn->click();
        QCOMPARE(texts, (QStringList{question, notice}));
        QCOMPARE(wishes.Count(), 3);
        QCOMPARE(wishes.At(2).interpret, QString("E"));

        // Nothing selected: the database view does not ask, the playlist does.
        w.MusicDb->Grid->clearSelection();
        // No handler is set before this click, since the database view raises no box when nothing
        // is selected.
        w.MusicDb->AddToWishlistBtn->click();
        w.ActPlaylist->Grid->clearSelection();
        texts.clear();
        OnNextMessageBox([&texts](TDMMessageBox* box) {
            texts << box->Info->text();
            // Btn_2 answers Nein, so nothing is added and the count stays at 3.
            box->Btn_2->click();
        });
        w.ActPlaylist->AddToWishlistBtn->click();
        QCOMPARE(texts, QStringList{question});
        QCOMPARE(wishes.Count(), 3);
        w.Core().IniImage().System.Confirmation(ConfirmSwitch::Close) = false;
        QVERIFY(w.close());
    }

    // The equaliser panel is built before the settings are read: the stored presets reach its
    // combo at start, not only after another preset was saved.
    void storedPresetsAreInTheComboFromTheStart()
    {
        QTemporaryDir dir;
        const TEnvironment env = TestEnv(dir);
        {
            // The store lives in its own braces and is gone before the window is built on the same
            // settings file.
            SettingsStore store(env.SettingsFile());
            store.WriteInteger("System\\DSP", "count", 2);
            store.WriteString("System\\DSP\\Item_0", "Name", "Saal");
            store.WriteString("System\\DSP\\Item_1", "Name", "Garten");
        }
        TDMMain w({}, env);
        w.Start();
        WaitStarted(w);
        QComboBox* combo = w.Equalizer->DspConfigurations;
        QCOMPARE(combo->count(), 2);
        QCOMPARE(combo->itemText(0), QString("Saal"));
        QCOMPARE(combo->itemText(1), QString("Garten"));
        // Both presets are listed, but none is selected at start.
        QCOMPARE(combo->currentIndex(), -1);
        w.Core().IniImage().System.Confirmation(ConfirmSwitch::Close) = false;
        QVERIFY(w.close());
    }

    // A second start hands its file over before the first one has loaded: the file waits and
    // plays once the decks are ready.
    void aFileHandedOverDuringTheStartPlaysWhenTheDecksAreReady()
    {
        QTemporaryDir dir;
        TDMMain w({}, TestEnv(dir));
        w.Start();
        // The handover happens between Start and WaitStarted, while the player controls are still
        // disabled.
        QVERIFY(!w.Core().PlayerControlsEnabled());
        const QString file = AudioFixtures::Path("five.wav");
        w.PlayHandedOverFile(file);
        WaitStarted(w);
        // QTRY_VERIFY polls until the handed-over file has become the active title once the decks
        // are ready.
        QTRY_VERIFY(w.Core().ActiveTitle() && w.Core().ActiveTitle()->FileName == file);
        w.Core().IniImage().System.Confirmation(ConfirmSwitch::Close) = false;
        QVERIFY(w.close());
    }

    void exceptionsInHandlersAreSwallowed()
    {
        auto* app = qobject_cast<TDmApplication*>(QCoreApplication::instance());
        QVERIFY(app);
        QObject target;
        // The lambda throws from inside the event loop. The test passes only when TDmApplication
        // counts the exception instead of letting it end the process.
        QTimer::singleShot(0, &target, [] { throw std::runtime_error("handler"); });
        QTRY_COMPARE(app->SwallowedExceptions(), 1);
    }
};

int main(int argc, char** argv)
{
    TDmApplication app(argc, argv);
    MainWindowTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "MainWindowTest.moc"
