#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QWidget;
class TSpinner;

// The small non-modal wait box with a spinner and an optional "Abbrechen".
class TWaitDlg : public QDialog {
    Q_OBJECT
public:
    TWaitDlg(QWidget* parent, bool withCancel);
    ~TWaitDlg() override;

    void SetText(const QString& text);
    void Tick();

    // Set by "Abbrechen", cleared when the box goes away.
    static bool Cancelled() { return cancelled_; }
    static void ResetCancel() { cancelled_ = false; }

    QLabel* WaitText = nullptr;
    TSpinner* Spinner = nullptr;
    QWidget* BottomBar = nullptr;
    QPushButton* CancelButton = nullptr;

private:
    static inline bool cancelled_ = false;
};
