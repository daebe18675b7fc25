/*
 * A dialog that picks a date range, reads the play log entries within it, and exports them as a
 * CSV file or through a print preview built from an HTML table. The constructor builds two date
 * edits, preset from the first of today's month to today. Every date change calls Refresh, which
 * rereads the log into entries_, updates the count label and enables the export buttons only when
 * there are entries. SaveTo and Html both work from entries_, so they export what Refresh last
 * read. Save asks for a path and closes the dialog after a successful write.
 */
#include "TPlayLogDialog.h"

#include "core/base/Logging.h"
#include "core/base/OperatorQuestions.h"

#include <QDateEdit>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QLabel>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSaveFile>
#include <QTextDocument>
#include <QVBoxLayout>

namespace {

// Formats seconds as minutes:seconds with two-digit seconds, e.g. 125 gives 2:05; minutes are not
// capped at 59, so 3725 gives 62:05.
QString Minutes(int seconds)
{
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QChar(u'0'));
}

}  // namespace

TPlayLogDialog::TPlayLogDialog(TPlayLog log, QDate today, OperatorQuestions& questions,
                               QWidget* parent)
    : QDialog(parent), log_(std::move(log)), questions_(questions)
{
    setObjectName(QStringLiteral("PlayLogDialog"));
    setWindowTitle(QStringLiteral("Abspielprotokoll exportieren"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    // Each edit is wired to Refresh, so any date change rereads the log.
    const auto dateEdit = [this](const char* name, QDate date) {
        auto* edit = new QDateEdit(date, this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setCalendarPopup(true);
        edit->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        connect(edit, &QDateEdit::dateChanged, this, &TPlayLogDialog::Refresh);
        return edit;
    };
    // The default period runs from the first of the current month to today.
    from_ = dateEdit("From", QDate(today.year(), today.month(), 1));
    to_ = dateEdit("To", today);
    form->addRow(QStringLiteral("Von:"), from_);
    form->addRow(QStringLiteral("Bis:"), to_);
    layout->addLayout(form);
    count_ = new QLabel(this);
    count_->setObjectName(QStringLiteral("Count"));
    layout->addWidget(count_);
    auto* buttons = new QDialogButtonBox(this);
    save_ = buttons->addButton(QStringLiteral("Speichern..."), QDialogButtonBox::ActionRole);
    print_ = buttons->addButton(QStringLiteral("Druckvorschau..."), QDialogButtonBox::ActionRole);
    buttons->addButton(QStringLiteral("Schließen"), QDialogButtonBox::RejectRole);
    connect(save_, &QPushButton::clicked, this, &TPlayLogDialog::Save);
    connect(print_, &QPushButton::clicked, this, &TPlayLogDialog::Preview);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // Fills the count and the button states for the default period before the dialog is shown.
    Refresh();
}

void TPlayLogDialog::SetPeriod(QDate from, QDate to)
{
    from_->setDate(from);
    to_->setDate(to);
    // setDate triggers Refresh only when a date actually changes; this call also covers dates
    // equal to the current ones.
    Refresh();
}

void TPlayLogDialog::Refresh()
{
    QStringList problems;
    // Read collects its problems; here they are only logged and counted, and the readable entries
    // are still used.
    entries_ = log_.Read(from_->date(), to_->date(), &problems);
    for (const QString& problem : problems) qCWarning(lcUi) << "Abspielprotokoll:" << problem;
    // A reversed range shows its own message instead of a count, while the buttons still follow
    // whatever Read returned for it.
    QString text = from_->date() > to_->date()
                       ? QStringLiteral("Das Ende liegt vor dem Anfang.")
                       : QStringLiteral("%1 gespielte Titel im Zeitraum").arg(entries_.size());
    if (!problems.isEmpty())
        text += QStringLiteral("\n%1 Zeilen oder Dateien waren unlesbar (siehe Log).")
                    .arg(problems.size());
    count_->setText(text);
    // Both exports stay disabled while the period has no entries.
    save_->setEnabled(!entries_.empty());
    print_->setEnabled(!entries_.empty());
}

bool TPlayLogDialog::SaveTo(const QString& path)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves any existing file as it was.
    QSaveFile file(path);
    const QByteArray bytes = "\xEF\xBB\xBF" + TPlayLog::CsvText(entries_).toUtf8();
    // All three steps must succeed: open, a complete write (the byte count is checked), and
    // commit.
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    qCWarning(lcUi) << "Abspielprotokoll nicht gespeichert:" << path << file.errorString();
    // The operator is told as well as the log, so a failed save is never silent.
    questions_.Notice(
        QStringLiteral("Abspielprotokoll"),
        QStringLiteral("\"%1\" konnte nicht gespeichert werden:\n%2").arg(path, file.errorString()),
        QStringLiteral("OK"), 3);
    return false;
}

void TPlayLogDialog::Save()
{
    // The suggested name carries both ends of the period as ISO dates and is placed in the home
    // folder.
    const QString name =
        QStringLiteral("Abspielprotokoll_%1_%2.csv")
            .arg(from_->date().toString(Qt::ISODate), to_->date().toString(Qt::ISODate));
    const QString path = QFileDialog::getSaveFileName(
        this, QStringLiteral("Abspielprotokoll speichern"), QDir::home().filePath(name),
        QStringLiteral("CSV-Dateien (*.csv)"));
    // An empty path means the file dialog was cancelled; the dialog stays open then, and also
    // after a failed save.
    if (!path.isEmpty() && SaveTo(path)) accept();
}

QString TPlayLogDialog::Html() const
{
    QString html = QStringLiteral(
                       "<h3>Abspielprotokoll %1 bis %2</h3>"
                       "<table border=1 cellspacing=0 cellpadding=2><tr>")
                       .arg(from_->date().toString(QStringLiteral("dd.MM.yyyy")),
                            to_->date().toString(QStringLiteral("dd.MM.yyyy")));
    // One header cell per column, in the same order as the cells built for each row below.
    for (const QString& head :
         {"Datum", "Uhrzeit", "Interpret", "Titel", "Album", "Länge", "Gespielt"})
        html += QStringLiteral("<th>%1</th>").arg(head);
    html += QStringLiteral("</tr>");
    for (const TPlayLogEntry& e : entries_) {
        const QStringList cells{e.Start.date().toString(QStringLiteral("dd.MM.yyyy")),
                                e.Start.time().toString(QStringLiteral("HH:mm")),
                                e.Interpret,
                                e.Title,
                                e.Album,
                                Minutes(e.LengthS),
                                Minutes(e.PlayedS)};
        html += QStringLiteral("<tr>");
        for (const QString& cell : cells)
            html += QStringLiteral("<td>%1</td>").arg(cell.toHtmlEscaped());
        html += QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</table>");
}

void TPlayLogDialog::Preview()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("Abspielprotokoll"));
    QPrintPreviewDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("Abspielprotokoll - Druckvorschau"));
    // paintRequested may fire more than once; each time, the table is rebuilt from entries_ and
    // printed onto the printer the preview passes.
    connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [this](QPrinter* target) {
        QTextDocument document;
        document.setHtml(Html());
        document.print(target);
    });
    // exec blocks until the preview closes, so the printer and the dialog on the stack live long
    // enough.
    dialog.exec();
}
