#pragma once

#include "core/musicdb/TPlayLog.h"

class OperatorQuestions;

#include <QDialog>

class QDateEdit;
class QLabel;
class QPrinter;
class QPushButton;

// "Abspielprotokoll exportieren...": the plays of a period as one CSV file, or printed.
class TPlayLogDialog final : public QDialog {
    Q_OBJECT
public:
    TPlayLogDialog(TPlayLog log, QDate today, OperatorQuestions& questions,
                   QWidget* parent = nullptr);

    void SetPeriod(QDate from, QDate to);
    const std::vector<TPlayLogEntry>& Entries() const { return entries_; }
    // Writes the period's CSV; false after telling the operator why.
    bool SaveTo(const QString& path);
    // The period as a table, for the preview and the printer.
    QString Html() const;

private:
    void Refresh();
    void Save();
    void Preview();

    TPlayLog log_;
    OperatorQuestions& questions_;
    QDateEdit* from_ = nullptr;
    QDateEdit* to_ = nullptr;
    QLabel* count_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* print_ = nullptr;
    std::vector<TPlayLogEntry> entries_;
};
