#include "core/workspace/TSkinScheme.h"
#include "ui/UiTestSupport.h"
#include "ui/app/TDMMain.h"
#include "ui/decks/TDeckPanel.h"
#include "ui/musicdb/TMusicDbPanel.h"
#include "ui/musicdb/TMusicNavigator.h"
#include "ui/playlist/TActPlayListView.h"
#include "ui/playlist/TActPlaylistPanel.h"
#include "ui/views/TDataView.h"
#include "ui/views/TDirTreeView.h"
#include "ui/widgets/TLcdMatrix.h"
#include "ui/widgets/TSpectrumVis.h"
#include "ui/widgets/TValueView.h"
#include "ui/workspace/TSkinLook.h"

#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A database with one title and settings that name a skin.
TEnvironment TestEnv(const QTemporaryDir& dir, const QByteArray& skin)
{
    QDir().mkpath(dir.filePath("data/Duomix/3.0"));
    QFile db(dir.filePath("data/Duomix/3.0/DM_DB.dmd"));
    if (db.open(QIODevice::WriteOnly))
        db.write(
            "[~~HEADER~~]\r\nCorrectedNotes=1\r\nClearDSP=1\r\n[/m/a.mp3]\r\nTAG=0 | A | B\r\n");
    QDir().mkpath(dir.filePath("config/Kelvo/Duomix/3.0"));
    QFile settings(dir.filePath("config/Kelvo/Duomix/3.0/settings.ini"));
    if (settings.open(QIODevice::WriteOnly)) settings.write("[System]\r\nSkin=" + skin + "\r\n");
    TEnvironment env;
    env.xdgDataHome = dir.filePath("data");
    env.xdgConfigHome = dir.filePath("config");
    env.executableDir = dir.filePath("bin");
    return env;
}

QColor Colour(uint32_t rgb)
{
    return QColor::fromRgb(QRgb(0xFF000000u | rgb));
}

// The scheme's colours in the window's clock, deck displays, playlist and spectrum.
void ExpectScheme(TDMMain& w, const TSkinScheme& s)
{
    using F = TSkinScheme::Field;
    QCOMPARE(w.ClockMatrix->Background, Colour(s[F::Background]));
    QCOMPARE(w.ClockMatrix->UnlitColor, Colour(s[F::OddRow]));
    for (TDeckPanel* deck : w.DeckPanels) {
        QCOMPARE(deck->Time->Options.ValueBackColor, Colour(s[F::DisplayBack]));
        QCOMPARE(deck->Bitrate->Options.BackColor, Colour(s[F::DisplayBack]));
        QVERIFY(deck->Title->styleSheet().contains(Colour(s[F::TitleGradient]).name()));
    }
    QVERIFY(w.ActPlaylist->Grid->styleSheet().contains(Colour(s[F::FixedCells]).name()));
    QVERIFY(w.ActPlaylist->Grid->styleSheet().contains(Colour(s[F::GridLines]).name()));
    // The one update of the change is over: nothing in the window stays frozen.
    for (QWidget* widget : w.findChildren<QWidget*>())
        QVERIFY2(widget->updatesEnabled(), qPrintable(widget->objectName()));
    w.Spectrum->SkinChanged();
    QCOMPARE(w.Spectrum->BackBuffer().pixel(0, 0), Colour(s[F::Background]).rgb());
}

}  // namespace

class SkinsTest : public QObject {
    Q_OBJECT
private slots:
    // The stored skin is in place when the window fades in; the choice shows it.
    void theStoredSkinComesBackAtStart()
    {
        QTemporaryDir dir;
        TDMMain w({}, TestEnv(dir, "Caramel"));
        w.Start();
        QTRY_VERIFY(w.Core().PlayerControlsEnabled());
        QCOMPARE(w.SkinChoice->currentText(), QString("Caramel"));
        QCOMPARE(qApp->palette().color(QPalette::Window),
                 QColor::fromRgb(TSkinLook::ChromeOf("Caramel").window));
        ExpectScheme(w, TSkinScheme::Of("Caramel"));

        // Choosing another skin in the gallery changes everything and is kept for the close.
        w.SkinChoice->setCurrentText("Office2010Blue");
        ExpectScheme(w, TSkinScheme::Of("Office2010Blue"));
        QCOMPARE(w.Core().Settings().Controls.Skin, QString("Office2010Blue"));
        QVERIFY(!qApp->styleSheet().isEmpty());

        // An empty name only shows the present skin in the choice.
        w.SkinChoice->blockSignals(true);
        w.SkinChoice->setCurrentText("Pumpkin");
        w.SkinChoice->blockSignals(false);
        w.ApplySkin(QString());
        QCOMPARE(w.SkinChoice->currentText(), QString("Office2010Blue"));
        QCOMPARE(w.Core().Settings().Controls.Skin, QString("Office2010Blue"));
    }

    void anUnknownSkinColoursEverythingWithTheFirstRow()
    {
        QTemporaryDir dir;
        TDMMain w({}, TestEnv(dir, "Lilac"));
        w.Start();
        QTRY_VERIFY(w.Core().PlayerControlsEnabled());
        ExpectScheme(w, TSkinScheme::Of("DARKSIDE"));
        QCOMPARE(qApp->palette().color(QPalette::Window),
                 QColor::fromRgb(TSkinLook::ChromeOf("Darkside").window));
        // The name stays as stored; the choice shows the row it uses.
        QCOMPARE(w.Core().Settings().Controls.Skin, QString("Lilac"));
        QCOMPARE(w.SkinChoice->currentText(), QString("Darkside"));
    }

    // The database grid and the folder tree take their stored fonts at start, and their popup
    // menus change them and the settings.
    void theFoldersAndTheDatabaseGridKeepTheirFonts()
    {
        QTemporaryDir dir;
        TEnvironment env = TestEnv(dir, "Darkroom");
        QFile settings(dir.filePath("config/Kelvo/Duomix/3.0/settings.ini"));
        QVERIFY(settings.open(QIODevice::Append));
        settings.write(
            "[System\\Fontsize]\r\nMusicDB=14\r\nDirTree=9\r\n"
            "[System\\FontItalic]\r\nMusicDB=1\r\n");
        settings.close();
        TDMMain w({}, env);
        w.Start();
        QTRY_VERIFY(w.Core().PlayerControlsEnabled());
        QCOMPARE(w.MusicDb->Grid->font().pointSize(), 14);
        QVERIFY(w.MusicDb->Grid->font().italic());
        QCOMPARE(w.Navigator->DirTree->font().pointSize(), 9);

        const auto pick = [](QWidget* view, const QString& submenu, const QString& entry) {
            PickFromNextPopup(submenu, entry);
            emit view->customContextMenuRequested(QPoint(5, 5));
        };
        const SYSTEM_IMAGE& system = w.Core().Settings().Ini.System;
        pick(w.Navigator->DirTree, {}, "Schrift Fett");
        QVERIFY(w.Navigator->DirTree->font().bold());
        QVERIFY(system.FontBold[size_t(FontView::DirTree)]);
        pick(w.MusicDb->Grid, "Schriftgröße:", "11");
        QCOMPARE(w.MusicDb->Grid->font().pointSize(), 11);
        QVERIFY(w.MusicDb->Grid->font().italic());  // the other styles stay
        QCOMPARE(system.FontSize[size_t(FontView::MusicDB)], 11);
        QVERIFY(system.FontItalic[size_t(FontView::MusicDB)]);
    }

    // Every skin's look is dark where the skin is, and its texts read on its own backgrounds.
    void everyLookReadsOnItsOwnBackgrounds()
    {
        for (const QString& name : TSkinScheme::Names()) {
            const QPalette p = TSkinLook::PaletteOf(name);
            const auto contrast = [&p](QPalette::ColorRole text, QPalette::ColorRole back) {
                return ContrastRatio(p.color(text).rgb() & 0xFFFFFF,
                                     p.color(back).rgb() & 0xFFFFFF);
            };
            QVERIFY2(contrast(QPalette::WindowText, QPalette::Window) >= 4.5, qPrintable(name));
            QVERIFY2(contrast(QPalette::Text, QPalette::Base) >= 4.5, qPrintable(name));
            QVERIFY2(contrast(QPalette::ButtonText, QPalette::Button) >= 4.5, qPrintable(name));
            QVERIFY2(contrast(QPalette::HighlightedText, QPalette::Highlight) >= 3.0,
                     qPrintable(name));
            const TSkinLook::TChrome c = TSkinLook::ChromeOf(name);
            QVERIFY2(ContrastRatio(c.titleText, c.title) >= 4.5, qPrintable(name));
            QVERIFY(!TSkinLook::StyleSheetOf(name).contains('%'));
        }
        QVERIFY(TSkinLook::ChromeOf("Darkroom").dark);
        QVERIFY(QColor::fromRgb(TSkinLook::ChromeOf("Darkroom").window).lightnessF() < 0.15);
    }
};

QTEST_MAIN(SkinsTest)
#include "SkinsTest.moc"
