#pragma once

#include "core/musicdb/TFolderImport.h"

#include <QDialog>

#include <array>
#include <optional>

class QCheckBox;
class QLineEdit;
class QPushButton;

// The import dialog: a folder, whether to add to the present database, and the file types. It
// opens as the core's import says (TFolderImport::DialogStart).
class TSelectFolder : public QDialog {
    Q_OBJECT
public:
    TSelectFolder(QWidget* parent, const TImportDialogStart& start);

    // Nothing when the operator cancels.
    static std::optional<TImportChoice> Execute(QWidget* parent, const TImportDialogStart& start);
    TImportChoice Choice() const;

    QLineEdit* FolderEdit = nullptr;
    QPushButton* BrowseButton = nullptr;
    QCheckBox* AddToOld = nullptr;
    std::array<QCheckBox*, kFileTypeCount> FileTypes = {};
    QPushButton* OkButton = nullptr;
    QPushButton* CancelButton = nullptr;
};
