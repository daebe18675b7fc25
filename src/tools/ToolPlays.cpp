/*
 * Exports the play log of a date range as CSV. The two dates may be written in ISO form or as
 * day.month.year. TPlayLog reads the entries from the Log folder under the data folder. The CSV
 * then goes to standard output or, with --out, into a file through QSaveFile. Unreadable lines or
 * files are listed on standard error and turn the exit code into 1 even though the CSV is written.
 */
#include "ToolPlays.h"

#include "core/base/Environment.h"
#include "core/musicdb/TPlayLog.h"

#include <QDate>
#include <QDir>
#include <QSaveFile>
#include <QTextStream>

#include <cstdio>

namespace {

QTextStream& Err()
{
    static QTextStream err(stderr);
    return err;
}

int Usage()
{
    Err() << "Aufruf: duomix-tool plays VON BIS [--data DATENORDNER] [--out DATEI.csv]\n"
             "        (Datum als JJJJ-MM-TT oder TT.MM.JJJJ)\n";
    return 2;
}

QDate ParseDate(const QString& text)
{
    QDate date = QDate::fromString(text, Qt::ISODate);
    // ISO form is tried first, then dd.MM.yyyy; text matching neither gives an invalid date.
    if (!date.isValid()) date = QDate::fromString(text, QStringLiteral("dd.MM.yyyy"));
    return date;
}

}  // namespace

int PlaysCommand(const QStringList& args)
{
    QStringList dates;
    QString data = TEnvironment::FromProcess().DataHome() + QStringLiteral("/Duomix/3.0");
    QString out;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--data") && i + 1 < args.size()) {
            data = args[++i];
        } else if (args[i] == QLatin1String("--out") && i + 1 < args.size()) {
            out = args[++i];
        } else if (!args[i].startsWith(QLatin1String("--"))) {
            dates << args[i];
        } else {
            return Usage();
        }
    }
    if (dates.size() != 2) return Usage();
    const QDate from = ParseDate(dates[0]);
    const QDate to = ParseDate(dates[1]);
    if (!from.isValid() || !to.isValid()) {
        // Names the first of the two words that failed to parse.
        Err() << "Ungültiges Datum: " << (from.isValid() ? dates[1] : dates[0]) << "\n";
        return 2;
    }
    // Equal dates are allowed and give a single day.
    if (to < from) {
        Err() << "Das Ende liegt vor dem Anfang.\n";
        return 2;
    }
    QStringList problems;
    const auto entries =
        TPlayLog(QDir(data).filePath(QStringLiteral("Log"))).Read(from, to, &problems);
    for (const QString& problem : problems) Err() << "Unlesbar: " << problem << "\n";
    const QByteArray bytes = TPlayLog::CsvText(entries).toUtf8();
    if (out.isEmpty()) {
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
        std::fflush(stdout);
    } else {
        QSaveFile file(out);
        // Only the file gets a UTF-8 byte order mark in front; standard output gets the bare
        // bytes.
        const QByteArray withBom = "\xEF\xBB\xBF" + bytes;
        // QSaveFile replaces the target only on a successful commit, so a failed write leaves any
        // existing file untouched.
        if (!file.open(QIODevice::WriteOnly) || file.write(withBom) != withBom.size() ||
            !file.commit()) {
            Err() << "\"" << out << "\" konnte nicht geschrieben werden: " << file.errorString()
                  << "\n";
            return 2;
        }
    }
    // The summary goes to standard error, so standard output carries nothing but the CSV.
    Err() << entries.size() << " gespielte Titel vom "
          << from.toString(QStringLiteral("dd.MM.yyyy")) << " bis "
          << to.toString(QStringLiteral("dd.MM.yyyy")) << "\n";
    return problems.isEmpty() ? 0 : 1;
}
