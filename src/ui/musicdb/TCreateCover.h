#pragma once

#include "core/musicdb/TCoverPictures.h"

#include <QDialog>

#include <functional>

class OperatorQuestions;
class QAction;
class QLabel;
class QListWidget;
class QMenu;
class QProgressBar;

// The picture dialog "Duomix \"Cover bearbeiten\"": the first title's five picture slots, edited
// and saved into every selected file at once.
class TCreateCover : public QDialog {
    Q_OBJECT
public:
    TCreateCover(OperatorQuestions& questions, TTitleList titles, QWidget* parent = nullptr);

    // Loads a picture file into a slot; false (with a notice) when it is no readable picture.
    bool LoadFile(int slot, const QString& path, bool add);
    // The clipboard's picture into a slot.
    bool Paste(int slot, bool add);
    void RemoveSelected();
    void Save();
    const TCoverPictures& Pictures() const { return pictures_; }
    // The slot of the selected row, -1 for none.
    int SelectedSlot() const;

    // Picks a picture file; a test answers instead of the file dialog.
    std::function<QString()> ChooseFile;

    QListWidget* PictureList = nullptr;
    QLabel* PictureViewer = nullptr;
    QProgressBar* Progress = nullptr;
    QMenu* AddMenu = nullptr;

protected:
    void done(int result) override;

private:
    void AddRow(int slot);
    void ShowSlot(int slot);
    void UpdateAddMenu();

    OperatorQuestions& questions_;
    TTitleList titles_;
    TCoverPictures pictures_;
    std::array<QAction*, kCoverSlotCount> fileEntries_{};
    std::array<QAction*, kCoverSlotCount> clipboardEntries_{};
    bool closing_ = false;
};
