/*
 * Tests the ribbon widgets: caption splitting in TRibbonButton, group layout and command binding,
 * folding with pinned groups, the saved menu state with quick access, and switching styles.
 * Commands are made with TRibbon::NewCommand under a name and looked up by that name later, so
 * buttons, quick access entries and the state all refer to commands by name. Layout checks run
 * only after the ribbon is shown and exposed, and QTRY retries checks on widgets that become
 * visible later.
 */
#include "ui/widgets/TRibbon.h"
#include "ui/widgets/TRibbonButton.h"
#include "ui/widgets/TRibbonGroup.h"
#include "ui/widgets/TRibbonTab.h"

#include <QAction>
#include <QSlider>
#include <QTabBar>
#include <QtTest>

class RibbonTest : public QObject {
    Q_OBJECT
private slots:
    // Each row gives a command text and the two captions expected for it: one for large buttons,
    // which may take two lines, and one single line for small buttons.
    void captionsFitTheirButtons_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("large");
        QTest::addColumn<QString>("small");
        // A designed CR LF break becomes a newline in the large caption; in the one-line caption a
        // break after a hyphen joins the words without the hyphen, so Musik- and auswahl give
        // Musikauswahl.
        QTest::newRow("designed break with hyphen") << "Musik-\r\nauswahl"
                                                    << "Musik-\nauswahl"
                                                    << "Musikauswahl";
        // Without a hyphen, the designed break becomes a space in the one-line caption.
        QTest::newRow("designed break") << "Jingle\r\nPlayer"
                                        << "Jingle\nPlayer"
                                        << "Jingle Player";
        QTest::newRow("short") << "Play"
                               << "Play"
                               << "Play";
        // Trailing blanks are neither trimmed nor used as a break point.
        QTest::newRow("trailing blanks kept") << "Mute   "
                                              << "Mute   "
                                              << "Mute   ";
        // Long text with no designed break is split at a space; with two words, that is the only
        // space there is.
        QTest::newRow("long, two words") << "Verzeichnis einlesen..."
                                         << "Verzeichnis\neinlesen..."
                                         << "Verzeichnis einlesen...";
        // With several spaces, the split falls near the middle: Alle Titelinformationen before it
        // and aktualisieren... after it.
        QTest::newRow("long, broken near the middle") << "Alle Titelinformationen aktualisieren..."
                                                      << "Alle Titelinformationen\naktualisieren..."
                                                      << "Alle Titelinformationen aktualisieren...";
        // A single long word has no space, so it stays on one line in both forms.
        QTest::newRow("long, one word") << "Überblenden"
                                        << "Überblenden"
                                        << "Überblenden";
    }
    void captionsFitTheirButtons()
    {
        QFETCH(QString, command);
        QFETCH(QString, large);
        QFETCH(QString, small);
        QCOMPARE(TRibbonButton::LargeCaption(command), large);
        QCOMPARE(TRibbonButton::OneLineCaption(command), small);
    }

    // A group shows once it holds something; small items fill columns of three rows; the
    // buttons follow their command and show its key in the hint.
    void groupsHoldCommandsAndWidgets()
    {
        TRibbon ribbon;
        TRibbonTab* tab = ribbon.AddTab("Ansicht", "ViewTab");
        TRibbonGroup* layouts = tab->AddGroup("Layouts", "LayoutsGroup");
        TRibbonGroup* panels = tab->AddGroup("Fenster", "PanelsGroup");
        ribbon.resize(900, 120);
        ribbon.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ribbon));
        // A group with nothing in it stays hidden even while its tab is shown.
        QVERIFY(!layouts->isVisible());
        QCOMPARE(ribbon.Group("LayoutsGroup"), layouts);

        auto* slider = new QSlider(Qt::Horizontal);
        layouts->AddWidget(slider, "Layouts:");
        // After AddWidget the group shows, and QTRY retries until it does.
        QTRY_VERIFY(layouts->isVisible());
        QVERIFY(slider->isVisible());

        QList<TRibbonButton*> buttons;
        for (int i = 0; i < 4; ++i) {
            QAction* action =
                TRibbon::NewCommand(&ribbon, QString("Cmd%1").arg(i), QString("Befehl %1").arg(i));
            // Of the four small actions, the first three fill one column of three rows from top to
            // bottom, and the fourth starts a new column to the right.
            buttons.append(panels->AddSmallAction(action));
        }
        QTRY_VERIFY(buttons[3]->isVisible());
        QCOMPARE(buttons[0]->x(), buttons[2]->x());
        QVERIFY(buttons[3]->x() > buttons[2]->x());
        QVERIFY(buttons[2]->y() > buttons[1]->y());

        QAction* cmd = ribbon.Command("Cmd1");
        QVERIFY(cmd);
        // Changing the command's shortcut and text after the button exists updates the button and
        // its hint, which reads the text followed by the key in parentheses.
        cmd->setShortcut(QKeySequence("Ctrl+M"));
        cmd->setText("Anders");
        QCOMPARE(buttons[1]->text(), QString("Anders"));
        QVERIFY(buttons[1]->toolTip().startsWith("Anders ("));
        QVERIFY(buttons[1]->toolTip().contains("M"));
        QSignalSpy fired(cmd, &QAction::triggered);
        // Clicking the button triggers the command exactly once.
        QTest::mouseClick(buttons[1], Qt::LeftButton);
        QCOMPARE(fired.count(), 1);
    }

    // Folded, the tab's groups hide but the pinned ones stay; a tab click opens the groups until
    // one of their commands ran.
    void foldingKeepsThePinnedGroups()
    {
        TRibbon ribbon;
        TRibbonGroup* start = ribbon.AddTab("Start", "StartTab")->AddGroup("Import", "ImportGroup");
        ribbon.AddTab("Ansicht", "ViewTab");
        QAction* import =
            TRibbon::NewCommand(&ribbon, "ImportFolder_Btn", "Verzeichnis einlesen...");
        TRibbonButton* importButton = start->AddLargeAction(import);
        TRibbonGroup* player = ribbon.AddPinnedGroup("Player", "PlayerGroup");
        TRibbonButton* play =
            player->AddLargeAction(TRibbon::NewCommand(&ribbon, "Play_Btn", "Play"));
        ribbon.resize(900, 140);
        ribbon.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ribbon));
        QTRY_VERIFY(importButton->isVisible());

        // Folding hides the tab's groups, but the pinned Player group stays visible.
        ribbon.SetShowTabGroups(false);
        QVERIFY(!importButton->isVisible());
        QVERIFY(play->isVisible());
        auto* tabs = ribbon.findChild<QTabBar*>("RibbonTabs");
        // A tab click opens the groups while ShowTabGroups stays false; running one of their
        // commands closes them again.
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
        QVERIFY(ribbon.TabGroupsVisible());
        QTRY_VERIFY(importButton->isVisible());
        QTest::mouseClick(importButton, Qt::LeftButton);
        QVERIFY(!ribbon.TabGroupsVisible());
        QVERIFY(!ribbon.ShowTabGroups());
        QVERIFY(play->isVisible());

        ribbon.SetShowTabGroups(true);
        // Unfolded again, switching to ViewTab hides the Start groups while the pinned Play button
        // still shows.
        ribbon.SetCurrentTab("ViewTab");
        QVERIFY(play->isVisible());
        QVERIFY(!importButton->isVisible());
    }

    // What Menu.ini keeps: the open tab, the folding, the quick access commands and their place;
    // commands the program no longer has are skipped; "Toolbars zurücksetzen" brings the
    // designed ribbon back.
    void stateRoundTripsAndResets()
    {
        TRibbon ribbon;
        TRibbonGroup* group = ribbon.AddTab("Start", "StartTab")->AddGroup("Duomix", "DuomixGroup");
        ribbon.AddTab("Ansicht", "ViewTab");
        for (const char* name : {"OptionsBtn", "HelpBtn", "Stop_Btn"})
            group->AddSmallAction(TRibbon::NewCommand(&ribbon, name, name));
        // The designed quick access is what ResetToDesign later restores.
        ribbon.SetDesignedQuickAccess({"OptionsBtn"});
        QCOMPARE(ribbon.QuickAccess(), QStringList{"OptionsBtn"});

        ribbon.AddToQuickAccess(ribbon.Command("Stop_Btn"));
        // Adding the same command a second time is ignored.
        ribbon.AddToQuickAccess(ribbon.Command("Stop_Btn"));  // once only
        ribbon.SetQatPosition(TRibbon::QatBelow);
        ribbon.SetCurrentTab("ViewTab");
        ribbon.SetShowTabGroups(false);
        // The state holds quick access in the order added, the tab by name, QatBelow as 1, and the
        // folding.
        const TMenuState state = ribbon.State();
        QCOMPARE(state.quickAccess, (QStringList{"OptionsBtn", "Stop_Btn"}));
        QCOMPARE(state.activeTab, QString("ViewTab"));
        QCOMPARE(state.qatPosition, 1);
        QVERIFY(!state.showTabGroups);
        // Each quick access entry is a widget named after its command with _Quick appended.
        QVERIFY(ribbon.findChild<QWidget*>("Stop_Btn_Quick"));

        // Reset brings back the designed quick access, the first tab, unfolded groups and position
        // 0.
        ribbon.ResetToDesign();
        QCOMPARE(ribbon.QuickAccess(), QStringList{"OptionsBtn"});
        QCOMPARE(ribbon.CurrentTab(), QString("StartTab"));
        QVERIFY(ribbon.ShowTabGroups());
        QCOMPARE(ribbon.QatPosition(), 0);

        TMenuState stored = state;
        stored.quickAccess.append("GoneSinceLastVersion");
        stored.activeTab = "GoneTab";
        // The unknown command name is skipped and the unknown tab leaves StartTab current; the
        // known entries keep their order.
        ribbon.ApplyState(stored);
        QCOMPARE(ribbon.QuickAccess(), (QStringList{"OptionsBtn", "Stop_Btn"}));
        QCOMPARE(ribbon.CurrentTab(), QString("StartTab"));

        // Removing the designed entry leaves only the one that was added.
        ribbon.RemoveFromQuickAccess(ribbon.Command("OptionsBtn"));
        QCOMPARE(ribbon.QuickAccess(), QStringList{"Stop_Btn"});
    }

    void stylesRepaintTheGroups()
    {
        TRibbon ribbon;
        ribbon.AddTab("Start", "StartTab")
            ->AddGroup("Duomix", "DuomixGroup")
            ->AddLargeAction(TRibbon::NewCommand(&ribbon, "OptionsBtn", "Duomix Einstellungen..."));
        QSignalSpy changed(&ribbon, &TRibbon::RibbonStyleChanged);
        ribbon.resize(600, 130);
        // The grab taken before any change is the reference; switching to style 1 emits the signal
        // once and changes the painted pixels.
        const QImage office2007 = ribbon.grab().toImage();
        ribbon.SetRibbonStyle(1);
        QCOMPARE(ribbon.RibbonStyle(), 1);
        QCOMPARE(changed.count(), 1);
        QVERIFY(ribbon.grab().toImage() != office2007);
        ribbon.SetRibbonStyle(7);  // unknown: the first style
        QCOMPARE(ribbon.RibbonStyle(), 0);
    }
};

QTEST_MAIN(RibbonTest)
#include "RibbonTest.moc"
