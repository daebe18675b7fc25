/*
 * Shows a modal import dialog prefilled from `start.initial`. It offers a folder field with a
 * browse button, a box for adding to the present database, and one check box per file type.
 * `Choice` reads the widgets back into a `TImportChoice`. `Execute` runs the dialog and returns
 * that choice only when it ends with OK.
 */
#include "TSelectFolder.h"

#include "core/settings/TIniImage.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TSelectFolder::TSelectFolder(QWidget* parent, const TImportDialogStart& start) : QDialog(parent)
{
    const TImportChoice& initial = start.initial;
    setObjectName(QStringLiteral("TSelectFolder"));
    setWindowTitle(QStringLiteral("Duomix \"Audiodateien importieren\""));

    FolderEdit = new QLineEdit(initial.folder, this);
    FolderEdit->setObjectName(QStringLiteral("FolderEdit"));
    FolderEdit->setMinimumWidth(360);
    BrowseButton = new QPushButton(QStringLiteral("..."), this);
    BrowseButton->setObjectName(QStringLiteral("BrowseButton"));
    // The folder picker opens at the field's current text. An empty result, as on cancelling the
    // picker, leaves the field unchanged.
    connect(BrowseButton, &QPushButton::clicked, this, [this] {
        const QString folder = QFileDialog::getExistingDirectory(
            this, QStringLiteral("Duomix \"Verzeichnis auswählen\""), FolderEdit->text());
        if (!folder.isEmpty()) FolderEdit->setText(folder);
    });

    AddToOld =
        new QCheckBox(QStringLiteral("Gefundene Dateien zur existenten DB hinzufügen?"), this);
    AddToOld->setObjectName(QStringLiteral("AddToOld"));
    AddToOld->setChecked(initial.addToOld);
    // Disabling does not change the checked state, so a disabled box still hands its initial value
    // to `Choice`.
    AddToOld->setEnabled(start.addToOldEnabled);

    auto* types = new QGroupBox(QStringLiteral("Unterstützte Dateitypen"), this);
    types->setObjectName(QStringLiteral("FileTypes"));
    auto* grid = new QGridLayout(types);
    // Checkbox i uses label `kFileTypeKeys[i]` and value `initial.fileTypes[i]`, laid out five per
    // row. For example, i = 7 goes to row 1, column 2.
    for (size_t i = 0; i < FileTypes.size(); ++i) {
        FileTypes[i] = new QCheckBox(QString::fromLatin1(kFileTypeKeys[i]), types);
        FileTypes[i]->setChecked(initial.fileTypes[i]);
        grid->addWidget(FileTypes[i], int(i) / 5, int(i) % 5);
    }

    OkButton = new QPushButton(QStringLiteral("OK"), this);
    OkButton->setObjectName(QStringLiteral("OkButton"));
    // As the default button, OK accepts the dialog when Enter is pressed.
    OkButton->setDefault(true);
    CancelButton = new QPushButton(QStringLiteral("Abbruch"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);

    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(FolderEdit, 1);
    folderRow->addWidget(BrowseButton);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OkButton);
    buttons->addWidget(CancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Verzeichnis:"), this));
    layout->addLayout(folderRow);
    layout->addWidget(AddToOld);
    layout->addWidget(types);
    layout->addLayout(buttons);
}

TImportChoice TSelectFolder::Choice() const
{
    TImportChoice choice;
    // Only surrounding whitespace is removed. An empty field gives an empty folder; nothing here
    // rejects it.
    choice.folder = FolderEdit->text().trimmed();
    choice.addToOld = AddToOld->isChecked();
    for (size_t i = 0; i < FileTypes.size(); ++i) choice.fileTypes[i] = FileTypes[i]->isChecked();
    return choice;
}

std::optional<TImportChoice> TSelectFolder::Execute(QWidget* parent,
                                                    const TImportDialogStart& start)
{
    // The dialog lives on the stack, so the choice is read after `exec` returns but before the
    // dialog is destroyed.
    TSelectFolder dialog(parent, start);
    // Anything but OK gives no choice, including Abbruch, Escape and closing the window.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.Choice();
}
