#include "core/workspace/TLayoutFile.h"
#include "support/TestFiles.h"
#include "ui/UiTestSupport.h"
#include "ui/app/TDMMain.h"
#include "ui/app/TDmApplication.h"
#include "ui/playlist/TCreateName.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDockWidget>
#include <QMainWindow>
#include <QTabBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {

QString DataFile(const QTemporaryDir& dir, const QString& name)
{
    return dir.filePath("data/Duomix/3.0/" + name);
}

QStringList Tabs(const TDMMain& w)
{
    QStringList texts;
    for (int i = 0; i < w.LayoutTabs->count(); ++i) texts << w.LayoutTabs->tabText(i);
    return texts;
}

// Types the name into the next name dialog and presses OK.
void OnNextNameDialog(const QString& name, int triesLeft = 200)
{
    QTimer::singleShot(10, [name, triesLeft] {
        auto* dialog = qobject_cast<TCreateName*>(QApplication::activeModalWidget());
        if (!dialog) {
            if (triesLeft > 0) OnNextNameDialog(name, triesLeft - 1);
            return;
        }
        dialog->SetName(name);
        dialog->OkBtn->click();
    });
}

// Answers the next message box and keeps its text; the record outlives the test function.
std::shared_ptr<QString> AnswerNextBox(bool ja, int tries = 200)
{
    auto text = std::make_shared<QString>();
    OnNextMessageBox(
        [text, ja](TDMMessageBox* box) {
            *text = box->Info->text();
            (ja ? box->Btn_1 : box->Btn_2)->click();
        },
        tries);
    return text;
}

void Started(TDMMain& w)
{
    w.Start();
    QTRY_VERIFY(w.Core().PlayerControlsEnabled());
    w.Core().IniImage().System.Confirmation(ConfirmSwitch::Close) = false;
}

// The caption of the panel in front of the tab group that holds the caption.
QString FrontTab(const TDMMain& w, const QString& caption)
{
    for (QTabBar* bar : w.findChildren<QTabBar*>()) {
        if (!bar->isVisible() || bar == w.LayoutTabs) continue;
        for (int i = 0; i < bar->count(); ++i) {
            if (bar->tabText(i) == caption) return bar->tabText(bar->currentIndex());
        }
    }
    return {};
}

QAbstractButton* CloseButton(QTabBar* tabs, int index)
{
    for (QTabBar::ButtonPosition side : {QTabBar::RightSide, QTabBar::LeftSide}) {
        if (auto* button = qobject_cast<QAbstractButton*>(tabs->tabButton(index, side)))
            return button;
    }
    return nullptr;
}

QAbstractButton* TitleButton(QDockWidget* dock, const char* name)
{
    return dock->findChild<QAbstractButton*>(QString::fromLatin1(name));
}

}  // namespace

class LayoutsTest : public QObject {
    Q_OBJECT
private slots:
    // No layout files: no "Letzter", the default arrangement with the widened playlist group,
    // maximised.
    void firstStartWithoutFiles()
    {
        QTemporaryDir dir;
        TDMMain w({}, OneTitleEnv(dir));
        Started(w);
        QVERIFY(w.isMaximized());
        QCOMPARE(Tabs(w), QStringList{});
        QCOMPARE(w.LayoutList->count(), 0);
        QVERIFY(!w.RemoveLayoutBtn->isEnabled());
        QDockWidget* playlist = w.Panel("ActPlaylistPanel");
        QDockWidget* navigator = w.Panel("NavigatorPanel");
        QCOMPARE(w.dockWidgetArea(navigator), Qt::RightDockWidgetArea);
        QCOMPARE(w.tabifiedDockWidgets(navigator), QList<QDockWidget*>{w.Panel("TagPanel")});
        QCOMPARE(w.tabifiedDockWidgets(playlist).size(), 6);
        const int widened = w.width() - navigator->width() - 200;
        QVERIFY2(
            qAbs(playlist->width() - widened) <= 12,
            qPrintable(
                QString("playlist %1, expected about %2").arg(playlist->width()).arg(widened)));
        QVERIFY(w.close());
        QVERIFY(TLayoutFile::IsValid(DataFile(dir, "Layout.dml")));
    }

    // Saved maximised, chosen from the tabs: maximised again. The start-up load leaves the
    // window where "Main" "Pos" put it.
    void maximisedComesBackFromTheTabsButNotAtStart()
    {
        QTemporaryDir dir;
        const TEnvironment env = OneTitleEnv(dir);
        {
            TDMMain w({}, env);
            Started(w);
            w.showMaximized();
            QTRY_VERIFY(w.isMaximized());
            w.Panel("SpectrumPanel")->close();
            OnNextNameDialog("Groß");
            w.SaveLayoutBtn->trigger();
            QCOMPARE(Tabs(w), QStringList{"Groß"});
            QCOMPARE(w.LayoutList->currentText(), QString("Groß"));
            w.Panel("SpectrumPanel")->show();
            w.showNormal();
            w.setGeometry(40, 50, 1400, 900);
            QTRY_VERIFY(!w.isMaximized());
            QVERIFY(w.close());
        }
        // The next start finds the maximised layout as its last one.
        QVERIFY(QFile::copy(TLayoutFile::PathOf(DataFile(dir, "Layouts"), "Groß"),
                            DataFile(dir, "Layout.dml.new")));
        QFile::remove(DataFile(dir, "Layout.dml"));
        QVERIFY(QFile::rename(DataFile(dir, "Layout.dml.new"), DataFile(dir, "Layout.dml")));
        TDMMain w({}, env);
        Started(w);
        QVERIFY(!w.isMaximized());
        QCOMPARE(w.geometry(), QRect(40, 50, 1400, 900));
        QVERIFY2(w.Panel("SpectrumPanel")->isHidden(), "the arrangement did load");
        QVERIFY(!w.findChild<QAction*>("View_Spectrum")->isChecked());
        QCOMPARE(Tabs(w), (QStringList{"Letzter", "Groß"}));

        w.Panel("SpectrumPanel")->show();
        QVERIFY(w.findChild<QAction*>("View_Spectrum")->isChecked());
        w.LayoutTabs->setCurrentIndex(1);
        QTRY_VERIFY(w.isMaximized());
        QVERIFY(w.Panel("SpectrumPanel")->isHidden());
        QVERIFY(!w.findChild<QAction*>("View_Spectrum")->isChecked());
        QVERIFY(w.LayoutTabs->isEnabled());
        QVERIFY(w.close());
    }

    // Overwriting asks, "Nein" writes nothing; closing "Letzter" is refused without a question;
    // removing clears the combo and keeps the other tabs in their order.
    void saveCloseAndRemove()
    {
        QTemporaryDir dir;
        const TEnvironment env = OneTitleEnv(dir);
        const QString folder = DataFile(dir, "Layouts");
        QDir().mkpath(folder);
        for (const char* name : {"A", "B", "C"}) {
            TLayoutValues v;
            v.version = "0";
            QVERIFY(TLayoutFile::Save(TLayoutFile::PathOf(folder, name), v));
        }
        QVERIFY(TLayoutFile::Save(DataFile(dir, "Layout.dml"), TLayoutValues{}));
        TDMMain w({}, env);
        Started(w);
        QCOMPARE(Tabs(w), (QStringList{"Letzter", "A", "B", "C"}));
        QCOMPARE(w.LayoutList->count(), 3);

        const QByteArray before = ReadAll(TLayoutFile::PathOf(folder, "B"));
        OnNextNameDialog("b");
        auto asked = AnswerNextBox(false);
        w.SaveLayoutSmallBtn->click();
        QCOMPARE(*asked, QString("Soll das bestehende Layout wirklich überschrieben werden?"));
        QCOMPARE(ReadAll(TLayoutFile::PathOf(folder, "B")), before);
        QCOMPARE(Tabs(w), (QStringList{"Letzter", "A", "B", "C"}));

        // The close button of "Letzter": nothing asked, the tab stays.
        auto unexpected = AnswerNextBox(false, 3);
        CloseButton(w.LayoutTabs, 0)->click();
        QTest::qWait(100);  // the watch for a box has ended
        QVERIFY(unexpected->isEmpty());
        QCOMPARE(Tabs(w), (QStringList{"Letzter", "A", "B", "C"}));
        QVERIFY(QFile::exists(DataFile(dir, "Layout.dml")));

        w.LayoutList->setCurrentIndex(1);
        emit w.LayoutList->activated(1);
        QCOMPARE(w.LayoutTabs->currentIndex(), 2);
        QVERIFY(w.RemoveLayoutBtn->isEnabled());
        auto removeAsked = AnswerNextBox(true);
        w.RemoveLayoutBtn->trigger();
        QCOMPARE(*removeAsked, QString("Soll das selektierte Layout wirklich gelöscht werden?"));
        QVERIFY(!QFile::exists(TLayoutFile::PathOf(folder, "B")));
        QCOMPARE(w.LayoutList->currentText(), QString());
        QCOMPARE(w.LayoutList->count(), 2);
        QCOMPARE(Tabs(w), (QStringList{"Letzter", "A", "C"}));
        QVERIFY(!w.RemoveLayoutBtn->isEnabled());

        // A tab's close button asks, and "Ja" deletes its file.
        auto closeAsked = AnswerNextBox(true);
        CloseButton(w.LayoutTabs, 1)->click();
        QCOMPARE(*closeAsked, QString("Soll das selektierte Layout wirklich gelöscht werden?"));
        QCOMPARE(Tabs(w), (QStringList{"Letzter", "C"}));
        QVERIFY(!QFile::exists(TLayoutFile::PathOf(folder, "A")));
        QVERIFY(w.close());
    }

    // Every view button follows its panel; a floating panel has only its close button.
    void viewButtonsAndFloatingPanels()
    {
        QTemporaryDir dir;
        TDMMain w({}, OneTitleEnv(dir));
        Started(w);
        for (QDockWidget* dock : w.Panels()) {
            QAction* button = dock->toggleViewAction();
            QVERIFY2(button->isCheckable() && button->isChecked(), qPrintable(dock->objectName()));
            dock->close();
            QVERIFY(!button->isChecked());
            button->trigger();
            QVERIFY(!dock->isHidden());
            QVERIFY(button->isChecked());
        }
        // A panel shown by its button comes to the front of its tab group.
        QDockWidget* history = w.Panel("HistoryPanel");
        history->close();
        w.findChild<QAction*>("View_History")->trigger();
        QTRY_COMPARE(FrontTab(w, "Verlauf"), QString("Verlauf"));

        QDockWidget* clock = w.Panel("ClockPanel");
        clock->setFloating(true);
        QTRY_VERIFY(!TitleButton(clock, "qt_dockwidget_floatbutton")->isVisible());
        // Where the window system draws the caption of floating windows (not on X11) it has
        // its own buttons.
        if (QGuiApplication::platformName() == "xcb")
            QVERIFY(TitleButton(clock, "qt_dockwidget_closebutton")->isVisible());
        clock->setFloating(false);
        QTRY_VERIFY(TitleButton(clock, "qt_dockwidget_floatbutton")->isVisible());
        QVERIFY(w.close());
    }
};

int main(int argc, char** argv)
{
    // A screen of 1600 x 1000, where the whole window fits (the offscreen default is 800 x 600).
    QTemporaryDir screenDir;
    const QString config = screenDir.filePath("screen.json");
    WriteAll(config, R"({"screens":[{"name":"Test","x":0,"y":0,"width":1600,"height":1000,)"
                     R"("logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})");
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toLocal8Bit());
    TDmApplication app(argc, argv);
    LayoutsTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "LayoutsTest.moc"
