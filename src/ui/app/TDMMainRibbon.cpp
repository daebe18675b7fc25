// The main window's ribbon: its tabs and groups, the window's own commands, the ribbon's keys and
// its stored customisation ("Menu.ini", "RibbonStyle").
#include "TDMMain.h"

#include "TPlayLogDialog.h"

#include "TDmOperatorUi.h"

#include "core/base/Logging.h"
#include "core/workspace/TMenuFile.h"
#include "core/workspace/TRibbonKeys.h"
#include "ui/widgets/TRibbon.h"
#include "ui/widgets/TRibbonGroup.h"
#include "ui/widgets/TRibbonTab.h"

#include <QAction>
#include <QActionGroup>
#include <QDesktopServices>
#include <QDockWidget>
#include <QMessageBox>
#include <QStyle>
#include <QUrl>

namespace {

const char* const kHomepage = "https://duomix.kelvo.example/";

// The quick access toolbar as designed: the small twin of "Verzeichnis einlesen..." and the
// options.
const QStringList kDesignedQuickAccess = {QStringLiteral("ImportFolder_Btn"),
                                          QStringLiteral("OptionsBtn")};

}  // namespace

// Builds the ribbon, its four tabs and its pinned groups, then the commands of the Start and
// Ansicht tabs. The layout and skin groups are added just before their builders run, because those
// builders look their groups up. BindPanelButtons comes after the panels' view buttons have been
// added.
void TDMMain::CreateCommands()
{
    Ribbon = new TRibbon(this);
    setMenuWidget(Ribbon);
    TRibbonTab* start = Ribbon->AddTab(QStringLiteral("Start"), QStringLiteral("StartTab"));
    Ribbon->AddTab(QStringLiteral("Playliste"), QStringLiteral("PlaylistTab"));
    Ribbon->AddTab(QStringLiteral("Musikdatenbank"), QStringLiteral("MusicDbTab"));
    TRibbonTab* view = Ribbon->AddTab(QStringLiteral("Ansicht"), QStringLiteral("ViewTab"));
    // The decks' transport and volumes stand at the right of every tab (TDMMainDecks.cpp).
    Ribbon->AddPinnedGroup(QStringLiteral("Player"), QStringLiteral("PlayerGroup"));
    Ribbon->AddPinnedGroup(QStringLiteral("Lautstärke"), QStringLiteral("VolumeGroup"));

    // Makes a command owned by the window with a standard icon and connects its trigger to the
    // handler.
    const auto command = [this](const char* name, const QString& text, QStyle::StandardPixmap icon,
                                auto handler) {
        QAction* action =
            TRibbon::NewCommand(this, QString::fromLatin1(name), text, style()->standardIcon(icon));
        connect(action, &QAction::triggered, this, handler);
        return action;
    };

    TRibbonGroup* import = start->AddGroup(QStringLiteral("Import"), QStringLiteral("ImportGroup"));
    import->AddLargeAction(command("ImportFolder_Btn", QStringLiteral("Verzeichnis einlesen..."),
                                   QStyle::SP_DialogOpenButton, [this] { StartImport();
}));
    import->AddLargeAction(command("RefreshAllTitles_Btn",
                                   QStringLiteral("Alle Titelinformationen aktualisieren..."),
                                   QStyle::SP_BrowserReload, [this] { core_->RefreshAllTitles();
    }));

    TRibbonGroup* plays =
        start->AddGroup(QStringLiteral("Protokoll"), QStringLiteral("PlayLogGroup"));
    plays->AddLargeAction(command("PlayLogBtn", QStringLiteral("Abspielprotokoll exportieren..."),
                                  QStyle::SP_FileDialogContentsView, [this] {
                                      // The export dialog opens modally, with today's date.
                                      TPlayLogDialog dialog(core_->PlayLog(), QDate::currentDate(),
                                                            *operatorUi_, this);
                                      dialog.exec();
                                  }));

    TRibbonGroup* duomix = start->AddGroup(QStringLiteral("Duomix"), QStringLiteral("DuomixGroup"));
    duomix->AddLargeAction(command("OptionsBtn", QStringLiteral("Duomix Einstellungen..."),
                                   QStyle::SP_FileDialogDetailedView, [this] { OpenOptions(); }));
    duomix->AddSmallAction(
        command("HelpBtn", QStringLiteral("Hilfe"), QStyle::SP_DialogHelpButton, [this] {
            // An empty page path gives a message showing the install directory; a page that fails
            // to open gives a message showing its path. Both cases are logged.
            const QString page = HelpPageFile(core_->IniImage().Path);
            if (page.isEmpty() || !QDesktopServices::openUrl(QUrl::fromLocalFile(page))) {
                qCWarning(lcUi()) << "help page not opened:"
                                  << (page.isEmpty() ? "not found" : page);
                operatorUi_->Notice(
                    QStringLiteral("Fehler"),
                    page.isEmpty()
                        ? QStringLiteral("Die Hilfe wurde nicht gefunden.\nInstallations"
                                         "verzeichnis: %1")
                              .arg(core_->IniImage().Path.Install)
                        : QStringLiteral("Die Hilfe konnte nicht geöffnet werden:\n%1").arg(page),
                    QStringLiteral("Ok"), int(MessagePicture::Error));
            }
        }));
    duomix->AddSmallAction(command("AboutBtn", QStringLiteral("Über Duomix..."),
                                   QStyle::SP_MessageBoxInformation, [this] {
                                       // Shows the window's caption text.
                                       QMessageBox::about(this, QStringLiteral("Über Duomix"),
                                                          CaptionText());
                                   }));
    duomix->AddSmallAction(
        command("VisitWebBtn", QStringLiteral("Homepage"), QStyle::SP_DirHomeIcon,
                [] { QDesktopServices::openUrl(QUrl(QString::fromLatin1(kHomepage))); }));
    duomix->AddLargeAction(command("CloseDuomix_Btn", QStringLiteral("Beenden"),
                                   QStyle::SP_DialogCloseButton, [this] { close(); }));

    // The sixteen panels' buttons mirror whether their panel shows.
    TRibbonGroup* panels = view->AddGroup(QStringLiteral("Fenster"), QStringLiteral("PanelsGroup"));
    // The dock's own toggleViewAction goes into the group, so its check follows the panel's
    // visibility.
    for (QDockWidget* dock : panels_) panels->AddSmallAction(dock->toggleViewAction());
    QAction* captions = TRibbon::NewCommand(
        this, QStringLiteral("View_WindowTitles"), QStringLiteral("Fenstertitel darstellen"),
        QIcon(), QStringLiteral("Die Titelleisten der Fenster anzeigen oder ausblenden"));
    captions->setCheckable(true);
    // Toggling runs ShowPanelCaptions, which sets this button's check again with its signals
    // blocked.
    connect(captions, &QAction::toggled, this, [this](bool show) { ShowPanelCaptions(show); });
    panels->AddSmallAction(captions);
    BindPanelButtons();
    // Added before BuildLayoutControls, which asserts that the "LayoutsGroup" group exists.
    view->AddGroup(QStringLiteral("Layouts"), QStringLiteral("LayoutsGroup"));
    BuildLayoutControls();
    view->AddGroup(QStringLiteral("Skin"), QStringLiteral("SkinGroup"));
    BuildSkinControls();

    TRibbonGroup* ribbon =
        view->AddGroup(QStringLiteral("Menüband"), QStringLiteral("RibbonGroup"));
    // An action group is exclusive by default, so only one style button stays checked.
    auto* styles = new QActionGroup(this);
    // Style 0 is the 2007 button and style 1 is the 2010 button; the number is passed unchanged to
    // SetRibbonStyle.
    for (int style : {0, 1}) {
        QAction* button = TRibbon::NewCommand(
            this,
            style == 0 ? QStringLiteral("RibbonStyle2007") : QStringLiteral("RibbonStyle2010"),
            style == 0 ? QStringLiteral("Office 2007") : QStringLiteral("Office 2010"));
        button->setCheckable(true);
        styles->addAction(button);
        connect(button, &QAction::triggered, this,
                [this, style] { Ribbon->SetRibbonStyle(style); });
        ribbon->AddSmallAction(button);
    }
    // Keeps the check in step when the style is set by code, as FinishRibbon and LoadMenu do.
    connect(Ribbon, &TRibbon::RibbonStyleChanged, this, [this](int style) {
        Ribbon
            ->Command(style == 0 ? QStringLiteral("RibbonStyle2007")
                                 : QStringLiteral("RibbonStyle2010"))
            ->setChecked(true);
    });
    ribbon->AddSmallAction(command("ResetToolbars_Btn", QStringLiteral("Toolbars zurücksetzen"),
                                   QStyle::SP_DialogResetButton,
                                   [this] { Ribbon->ResetToDesign(); }));
    }

    // Must run after every command exists: a key whose command is not found is logged and skipped.
    void TDMMain::FinishRibbon()
    {
        for (const TRibbonKey& key : TRibbonKeys::Keys()) {
            QAction* action = Ribbon->Command(QString::fromLatin1(key.command));
            if (!action) {
                qCWarning(lcUi()) << "ribbon key without its command:" << key.command;
                continue;
            }
            // Each key text becomes a shortcut that works anywhere in the window.
            action->setShortcut(QKeySequence(QString::fromLatin1(key.key)));
            action->setShortcutContext(Qt::WindowShortcut);
            // On the window itself, so the key works while its tab is closed or the groups folded.
            addAction(action);
        }
        // Stores the designed quick access list and starts with style 0 until LoadMenu applies the
        // stored one.
        Ribbon->SetDesignedQuickAccess(kDesignedQuickAccess);
        Ribbon->SetRibbonStyle(0);
    }

    // When Load gives no state, the ribbon keeps its design. The stored style is applied after
    // that in either case.
    void TDMMain::LoadMenu()
    {
        // The settings were just read: "DeleteMenuIni" has removed the file when it was set.
        if (const auto state = TMenuFile::Load(core_->IniImage().File.Menu))
            Ribbon->ApplyState(*state);
        Ribbon->SetRibbonStyle(core_->Settings().Controls.RibbonStyle);
    }

    void TDMMain::SaveMenu()
    {
        // The style goes into the settings and the rest of the ribbon's state into the menu file,
        // which LoadMenu reads back in the same two parts.
        core_->Settings().Controls.RibbonStyle = Ribbon->RibbonStyle();
        TMenuFile::Save(core_->IniImage().File.Menu, Ribbon->State());
    }
