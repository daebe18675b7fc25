#include "TPlayLog.h"

#include "core/base/Logging.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace {

constexpr QChar kSep = u';';
const QString kDateFormat = QStringLiteral("dd.MM.yyyy");
const QString kTimeFormat = QStringLiteral("HH:mm:ss");

QString Duration(int seconds)
{
    seconds = std::max(0, seconds);
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QChar(u'0'));
}

std::optional<int> ParseDuration(const QString& text)
{
    const qsizetype colon = text.indexOf(u':');
    if (colon <= 0) return std::nullopt;
    bool okMin = false, okSec = false;
    const int minutes = text.left(colon).toInt(&okMin);
    const int seconds = text.mid(colon + 1).toInt(&okSec);
    if (!okMin || !okSec || minutes < 0 || seconds < 0 || seconds > 59) return std::nullopt;
    return minutes * 60 + seconds;
}

// Quoted when it holds the separator, a quote or a line end. A text that a spreadsheet would
// take for a formula gets a leading apostrophe: tag texts come from outside.
QString Field(QString text)
{
    if (!text.isEmpty() && QStringLiteral("=+-@").contains(text.front())) text.prepend(u'\'');
    if (text.contains(kSep) || text.contains(u'"') || text.contains(u'\n') ||
        text.contains(u'\r')) {
        text.replace(QStringLiteral("\""), QStringLiteral("\"\""));
        return u'"' + text + u'"';
    }
    return text;
}

QString Unguarded(QString text)
{
    if (text.size() > 1 && text.front() == u'\'' && QStringLiteral("=+-@").contains(text[1]))
        text.remove(0, 1);
    return text;
}

// Splits one CSV line; nullopt when a quote is left open.
std::optional<QStringList> SplitFields(const QString& line)
{
    QStringList fields;
    QString current;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted) {
            if (c == u'"') {
                if (i + 1 < line.size() && line[i + 1] == u'"') {
                    current += u'"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                current += c;
            }
        } else if (c == u'"' && current.isEmpty()) {
            quoted = true;
        } else if (c == kSep) {
            fields << current;
            current.clear();
        } else {
            current += c;
        }
    }
    if (quoted) return std::nullopt;
    fields << current;
    return fields;
}

bool WriteAll(int fd, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += n;
    }
    return true;
}

// The lines of a file's text, each with its line end; a quoted line end stays inside its line.
QStringList CompleteLines(const QString& text)
{
    QStringList lines;
    QString current;
    bool quoted = false;
    for (const QChar c : text) {
        if (c == u'"') quoted = !quoted;
        if (c == u'\n' && !quoted) {
            if (current.endsWith(u'\r')) current.chop(1);
            lines << current;
            current.clear();
        } else {
            current += c;
        }
    }
    return lines;  // a rest without its line end is a torn line
}

}  // namespace

QString TPlayLog::FileName(QDate month)
{
    return QStringLiteral("Abspielprotokoll-%1.csv").arg(month.toString(QStringLiteral("yyyy-MM")));
}

QString TPlayLog::FileOf(QDate month) const
{
    return QDir(folder_).filePath(FileName(month));
}

QString TPlayLog::Header()
{
    return QStringLiteral("Datum;Uhrzeit;Interpret;Titel;Album;Länge;Gespielt;Datei");
}

QString TPlayLog::Line(const TPlayLogEntry& e)
{
    const QStringList fields{e.Start.date().toString(kDateFormat),
                             e.Start.time().toString(kTimeFormat),
                             Field(e.Interpret),
                             Field(e.Title),
                             Field(e.Album),
                             Duration(e.LengthS),
                             Duration(e.PlayedS),
                             Field(e.File)};
    return fields.join(kSep);
}

std::optional<TPlayLogEntry> TPlayLog::Parse(const QString& line)
{
    const auto fields = SplitFields(line);
    if (!fields || fields->size() != 8) return std::nullopt;
    const QStringList& f = *fields;
    const QDate date = QDate::fromString(f[0], kDateFormat);
    const QTime time = QTime::fromString(f[1], kTimeFormat);
    const auto length = ParseDuration(f[5]);
    const auto played = ParseDuration(f[6]);
    if (!date.isValid() || !time.isValid() || !length || !played) return std::nullopt;
    return TPlayLogEntry{QDateTime(date, time), Unguarded(f[2]), Unguarded(f[3]),
                         Unguarded(f[4]),       *length,         *played,
                         Unguarded(f[7])};
}

QString TPlayLog::CsvText(const std::vector<TPlayLogEntry>& entries)
{
    QString text = Header() + QStringLiteral("\r\n");
    for (const TPlayLogEntry& e : entries) text += Line(e) + QStringLiteral("\r\n");
    return text;
}

bool TPlayLog::Append(const TPlayLogEntry& entry, QString* error) const
{
    const auto fail = [&](const QString& why) {
        qCWarning(lcMusicDb) << "Abspielprotokoll:" << why;
        if (error) *error = why;
        return false;
    };
    if (!QDir().mkpath(folder_))
        return fail(QStringLiteral("Der Ordner \"%1\" kann nicht angelegt werden.").arg(folder_));
    const QString path = FileOf(entry.Start.date());
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return fail(QStringLiteral("\"%1\" kann nicht geöffnet werden: %2")
                        .arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    // One write per line: with O_APPEND it lands whole after what is there.
    QByteArray bytes;
    if (::lseek(fd, 0, SEEK_END) == 0) bytes = "\xEF\xBB\xBF" + Header().toUtf8() + "\r\n";
    bytes += Line(entry).toUtf8() + "\r\n";
    const bool written = WriteAll(fd, bytes) && ::fdatasync(fd) == 0;
    const int savedErrno = errno;
    ::close(fd);
    if (!written)
        return fail(QStringLiteral("In \"%1\" kann nicht geschrieben werden: %2")
                        .arg(path, QString::fromLocal8Bit(std::strerror(savedErrno))));
    return true;
}

std::vector<TPlayLogEntry> TPlayLog::Read(QDate from, QDate to, QStringList* problems) const
{
    std::vector<TPlayLogEntry> entries;
    if (!from.isValid() || !to.isValid() || to < from) return entries;
    for (QDate month(from.year(), from.month(), 1); month <= to; month = month.addMonths(1)) {
        QFile file(FileOf(month));
        if (!file.exists()) continue;
        if (!file.open(QIODevice::ReadOnly)) {
            if (problems)
                *problems << QStringLiteral("%1: %2").arg(file.fileName(), file.errorString());
            continue;
        }
        QString text = QString::fromUtf8(file.readAll());
        if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
        int number = 0;
        for (const QString& line : CompleteLines(text)) {
            ++number;
            if (line.isEmpty() || (number == 1 && line == Header())) continue;
            const auto entry = Parse(line);
            if (!entry) {
                if (problems)
                    *problems << QStringLiteral("%1, Zeile %2 ist unlesbar")
                                     .arg(file.fileName())
                                     .arg(number);
                continue;
            }
            const QDate day = entry->Start.date();
            if (day >= from && day <= to) entries.push_back(*entry);
        }
    }
    std::stable_sort(
        entries.begin(), entries.end(),
        [](const TPlayLogEntry& a, const TPlayLogEntry& b) { return a.Start < b.Start; });
    return entries;
}
