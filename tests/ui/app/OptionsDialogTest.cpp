/*
 * Tests TDMOptions on its own: the dialog is built from an INI_IMAGE, association ticks and a list
 * of device names, and Values() reads the controls back. Each test first checks that an untouched
 * dialog returns exactly its input. It then changes controls and checks how they map onto stored
 * fields. With DUOMIX_SHOT_DIR set, pages are also saved as pictures.
 */
#include "ui/app/TDMOptions.h"

#include "core/settings/AppSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QStackedWidget>
#include <QtTest>

class OptionsDialogTest : public QObject {
    Q_OBJECT
private slots:
    void valuesComeBackAsTheOperatorLeftThem()
    {
        // Starts from the defaults so that only the fields set below differ.
        INI_IMAGE values = TAppSettings::Defaults().Ini;
        values.Path.Install = "/opt/duomix";
        values.System.SoundDevice = 1;
        values.System.SoundDeviceName = "Karte B";
        values.System.PreDevice = -1;
        values.System.PreDeviceName = "Standard Ausgabegerät";
        values.System.SaveNewImportAsPlaylist = true;
        values.System.ViewImportedPlaylist = true;
        TFileAssociations::TTicks ticks{};
        ticks[2] = true;
        // Device numbers are one less than the list position: SoundDevice 1 is "Karte B" at
        // position 2, and PreDevice -1 is "Standard Ausgabegerät" at position 0.
        TDMOptions dialog(values, ticks, {"Standard Ausgabegerät", "Karte A", "Karte B"});
        QCOMPARE(dialog.windowTitle(), QString("Duomix \"Einstellungen\""));
        QCOMPARE(dialog.PageList->currentItem()->text(), QString("Verzeichnisse"));
        QCOMPARE(dialog.PageList->count(), 7);
        QCOMPARE(dialog.SoundDevice->currentText(), QString("Karte B"));
        QVERIFY2(dialog.Values() == values, "unchanged in, unchanged out");
        QCOMPARE(dialog.Associations(), ticks);
        // With DUOMIX_SHOT_DIR set, the page of the nine file types is written there.
        if (const QByteArray shots = qgetenv("DUOMIX_SHOT_DIR"); !shots.isEmpty()) {
            dialog.PageList->setCurrentRow(3);
            dialog.show();
            dialog.grab().save(QString::fromLocal8Bit(shots) + "/options-associations.png");
            dialog.PageList->setCurrentRow(0);
        }

        // Unticking the import playlist disables its follower at once.
        dialog.SaveNewImportAsPlaylist->setChecked(false);
        QVERIFY(!dialog.ViewImportedPlaylist->isEnabled());
        dialog.SaveNewImportAsPlaylist->setChecked(true);
        QVERIFY(dialog.ViewImportedPlaylist->isEnabled());

        dialog.InstallDir->setText("/opt/duomix//");
        // Position 1 in the list is "Karte A", which gives PreDevice 0 under the minus-one
        // mapping.
        dialog.PreDevice->setCurrentIndex(1);
        dialog.PitchRangeSelector->setCurrentIndex(6);
        TDMOptions::TColumnTicks columns{};
        columns[12] = true;
        dialog.SetDatabaseColumns(columns);
        QCOMPARE(dialog.DatabaseColumnsShown(), columns);
        QCOMPARE(TDMOptions::DatabaseColumns()[12], TDataColumn::FavoritCol);

        const INI_IMAGE out = dialog.Values();
        QCOMPARE(out.Path.Install, QString("/opt/duomix"));
        QCOMPARE(out.System.PreDevice, 0);
        QCOMPARE(out.System.PreDeviceName, QString("Karte A"));
        QCOMPARE(out.System.SoundDevice, 1);
        QCOMPARE(out.System.PichRange, 6);
    }

    // A stored card that is not plugged in is offered under its name: an OK keeps it, so the
    // next start finds it again; choosing a listed card stores its name with its number.
    void aMissingCardStaysChosenUntilAnotherIsPicked()
    {
        INI_IMAGE values = TAppSettings::Defaults().Ini;
        values.System.SoundDevice = -1;  // what the decks play on meanwhile
        values.System.SoundDeviceName = "USB Audio";
        values.System.PreDevice = 0;
        values.System.PreDeviceName = "Karte A";
        TDMOptions dialog(values, {}, {"Standard Ausgabegerät", "Karte A", "Karte B"});
        // A stored card that is absent from the list is shown under its name with the suffix
        // "(nicht angeschlossen)".
        QCOMPARE(dialog.SoundDevice->currentText(), QString("USB Audio (nicht angeschlossen)"));
        QCOMPARE(dialog.PreDevice->currentText(), QString("Karte A"));
        // Values() keeps SoundDevice -1 and the name "USB Audio", so the card is looked for again
        // at the next start.
        QVERIFY2(dialog.Values() == values, "an OK keeps the missing card");
        if (const QByteArray shots = qgetenv("DUOMIX_SHOT_DIR"); !shots.isEmpty()) {
            dialog.PageList->setCurrentRow(1);
            dialog.show();
            dialog.grab().save(QString::fromLocal8Bit(shots) + "/options-devices.png");
        }

        // Choosing "Karte B" at list position 2 stores number 1 together with its name.
        dialog.SoundDevice->setCurrentText("Karte B");
        const INI_IMAGE out = dialog.Values();
        QCOMPARE(out.System.SoundDevice, 1);
        QCOMPARE(out.System.SoundDeviceName, QString("Karte B"));
    }
};

QTEST_MAIN(OptionsDialogTest)
#include "OptionsDialogTest.moc"
