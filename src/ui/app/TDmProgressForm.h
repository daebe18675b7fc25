#pragma once

#include "core/base/ProgressRunner.h"

#include <QDialog>
#include <QElapsedTimer>

class QLabel;
class QProgressBar;
class QPushButton;

// The modal progress dialog: runs its work once it is shown, refuses to close while it runs.
class TDmProgressForm : public QDialog, public ProgressReporter {
    Q_OBJECT
public:
    TDmProgressForm(QWidget* parent, ProgressJob job, ProgressRunner::Work work);

    // Runs the work from 0 to maximum; returns the cancel flag as it stood at the end.
    bool RunModal(int maximum);

    void Update(int position, const QString& caption, const QString& filePath) override;
    void SetMaximum(int maximum) override;

    bool ClosingAllowed() const { return closingAllowed_; }

    QLabel* DirLabel = nullptr;
    QLabel* FileLabel = nullptr;
    QProgressBar* Progress = nullptr;
    QPushButton* CancelButton = nullptr;

public slots:
    void reject() override;  // Escape: "Abbruch"

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    ProgressRunner::Work work_;
    bool closingAllowed_ = true;
    static constexpr int kPumpMs = 40;
    int lastPumpPercent_ = 0;
    QElapsedTimer sinceLastPump_;
    bool started_ = false;
};
