#pragma once

#include "core/base/ProgressRunner.h"

#include <QDialog>
#include <QMutex>

#include <atomic>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

// The copy dialog of one export: file name, the bar of the current file, the bar of all bytes
// and "Abbrechen". The work runs on a worker thread while the dialog stays modal and
// responsive; the bars are redrawn from the latest figures 25 times a second.
// Threads: the worker writes the figures (atomics, the name under a mutex), the window thread
// reads them on its timer; "Abbrechen" sets the reporter's atomic cancel request.
class TExportFiles final : public QDialog, public ProgressRunner {
    Q_OBJECT
public:
    explicit TExportFiles(QWidget* parent = nullptr);
    ~TExportFiles() override;

    bool Run(int maximum, const QString& caption, ProgressJob job, const Work& work) override;

    QLabel* Filename = nullptr;
    QProgressBar* MinorProgress = nullptr;
    QProgressBar* MajorProgress = nullptr;
    QPushButton* CancelButton = nullptr;

protected:
    void reject() override;  // Escape and the close box press "Abbrechen"

private:
    class Reporter;
    void Refresh();

    Reporter* reporter_ = nullptr;
    QTimer* refresh_ = nullptr;
};
