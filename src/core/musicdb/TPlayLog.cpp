#include "TPlayLog.h"

#include "core/base/Logging.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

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

// The lines of a file's text. A line is one physical line, or, when a quoted field holds a line
// end, as many as close the quote and make a readable line. A line that stays unreadable (a torn
// line from a crash, a full disk) spoils nothing after it: reading goes on at the next physical
// line. A rest without its line end is a torn line too. Unreadable lines come back with their
// numbers (1-based, physical).
struct TLogLines {
    std::vector<std::pair<int, TPlayLogEntry>> entries;
    std::vector<int> unreadable;
};

// "dd.MM.yyyy;HH:mm:ss;" at the start: how every line of a play begins.
bool StartsPlay(QStringView line)
{
    static const QRegularExpression start(
        QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d{4};\\d\\d:\\d\\d:\\d\\d;"));
    return start.match(line).hasMatch();
}

TLogLines ReadLines(const QString& text)
{
    TLogLines out;
    QStringList physical = text.split(u'\n');
    const bool torn = !physical.isEmpty() && !physical.last().isEmpty();
    if (!torn && !physical.isEmpty()) physical.removeLast();  // after the last line end
    const auto chopped = [](QString line) {
        if (line.endsWith(u'\r')) line.chop(1);
        return line;
    };
    constexpr int kMaxJoined = 20;  // lines a quoted field may span
    for (int i = 0; i < int(physical.size()); ++i) {
        const bool last = i == int(physical.size()) - 1;
        const QString line = chopped(physical[i]);
        if (line.isEmpty()) continue;
        if (i == 0 && line == TPlayLog::Header()) continue;
        if (last && torn) {
            out.unreadable.push_back(i + 1);
            break;
        }
        if (auto entry = TPlayLog::Parse(line)) {
            out.entries.emplace_back(i + 1, std::move(*entry));
            continue;
        }
        // A quoted line end: join the following lines while that can make a readable line.
        bool joined = false;
        QString text = physical[i];
        const int end = std::min(int(physical.size()) - (torn ? 1 : 0), i + kMaxJoined);
        for (int j = i + 1; j < end; ++j) {
            // A line that starts a play is no continuation: the broken one ends before it.
            if (StartsPlay(physical[j])) break;
            text += u'\n' + physical[j];
            if (auto entry = TPlayLog::Parse(chopped(text))) {
                out.entries.emplace_back(i + 1, std::move(*entry));
                i = j;
                joined = true;
                break;
            }
        }
        if (!joined) out.unreadable.push_back(i + 1);
    }
    return out;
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
    const int fd = ::open(native.constData(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return fail(QStringLiteral("\"%1\" kann nicht geöffnet werden: %2")
                        .arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    // One write per line: with O_APPEND it lands whole after what is there.
    QByteArray bytes;
    const off_t size = ::lseek(fd, 0, SEEK_END);
    if (size == 0) bytes = "\xEF\xBB\xBF" + Header().toUtf8() + "\r\n";
    // A torn last line (a crash, a full disk) gets its line end first: the new play must not
    // join it and become unreadable with it.
    char lastByte = '\n';
    if (size > 0 && ::pread(fd, &lastByte, 1, size - 1) == 1 && lastByte != '\n') bytes = "\r\n";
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
        const TLogLines lines = ReadLines(text);
        for (const int number : lines.unreadable) {
            if (problems)
                *problems
                    << QStringLiteral("%1, Zeile %2 ist unlesbar").arg(file.fileName()).arg(number);
        }
        for (const auto& [number, entry] : lines.entries) {
            const QDate day = entry.Start.date();
            if (day >= from && day <= to) entries.push_back(entry);
        }
    }
    std::stable_sort(
        entries.begin(), entries.end(),
        [](const TPlayLogEntry& a, const TPlayLogEntry& b) { return a.Start < b.Start; });
    return entries;
}
