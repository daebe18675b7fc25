// The options dialog and what the window does after its "OK".
#include "TDMMain.h"

#include "TDMOptions.h"
#include "TDmOperatorUi.h"

#include "core/app/TDMCore.h"
#include "core/base/Logging.h"
#include "core/settings/TFileAssociations.h"
#include "ui/musicdb/TMusicDbPanel.h"
#include "ui/views/TDataView.h"

#include <QCoreApplication>
#include <QSignalBlocker>
#include <QToolButton>

// Runs the options dialog on a copy of the settings. A cancel returns with nothing changed; on OK,
// the dialog's values replace the ini settings and are passed on to the core and the views.
void TDMMain::OpenOptions()
{
    TAppSettings& settings = core_->Settings();
    const INI_IMAGE before = settings.Ini;
    TFileAssociations associations(core_->Environment(), QCoreApplication::applicationFilePath());
    const TFileAssociations::TTicks ticked = associations.Read();
    TDMOptions dialog(before, ticked, core_->Audio().DeviceNames(), this);
    TDMOptions::TColumnTicks shown{};
    // Each tick is true when the mapped database column is visible in the grid.
    for (size_t i = 0; i < shown.size(); ++i)
        shown[i] = !MusicDb->Grid->isColumnHidden(int(TDMOptions::DatabaseColumns()[i]));
    dialog.SetDatabaseColumns(shown);
    if (dialog.exec() != QDialog::Accepted) return;

    // The wait box goes in every case, also when applying fails.
    struct CloseWait {
        TDmOperatorUi& ui;
        ~CloseWait() { ui.CloseWait(); }
    } closeWait{*operatorUi_};
    operatorUi_->ShowWait(QStringLiteral("Duomix"),
                          QStringLiteral("Einstellungen werden aktualisiert..."), false);
    // The new values are stored before applying, and ApplyOptions gets the old copy to compare
    // against.
    settings.Ini = dialog.Values();
    try {
        if (!associations.Apply(ticked, dialog.Associations()))
            operatorUi_->Notice(QStringLiteral("Fehler"),
                                QStringLiteral("Die Dateizuordnungen konnten nicht geschrieben "
                                               "werden."),
                                QStringLiteral("Ok"), int(MessagePicture::Error));
        // The associations are read back after Apply, so that the stored ticks show what is
        // actually set, even after a failed write.
        settings.Ini.System.Associated = associations.Read();
        core_->ApplyOptions(before);
        ApplyPlaylistSettings();
        // The database grid's columns show or hide at once; the grid state keeps them.
        const TDMOptions::TColumnTicks chosen = dialog.DatabaseColumnsShown();
        for (size_t i = 0; i < chosen.size(); ++i)
            MusicDb->Grid->setColumnHidden(int(TDMOptions::DatabaseColumns()[i]), !chosen[i]);
        // Blocks the button's signals, so that checking it does not run its own handler.
        const QSignalBlocker block(MusicDb->EnhFilterBtn);
        MusicDb->EnhFilterBtn->setChecked(core_->DataSearch().EnhFilter);
    } catch (...) {
        Logging::LogCaught(lcUi(), "Einstellungen übernehmen");
        operatorUi_->Notice(QStringLiteral("Fehler"),
                            QStringLiteral("Die Einstellungen konnten nicht vollständig "
                                           "übernommen werden."),
                            QStringLiteral("Ok"), int(MessagePicture::Error));
    }
}
