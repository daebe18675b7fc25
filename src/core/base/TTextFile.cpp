/*
 * Reads a file through FileGuard, decodes it while remembering the encoding it detected, and
 * writes the text back through WriteFileAtomically, which wraps QSaveFile with FileGuard's checks
 * and records each write's outcome and a German reason.
 */
#include "TTextFile.h"

#include "TextLines.h"

#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <cstring>

std::optional<TTextFile> TTextFile::Read(const QString& path, FileReadStatus* status)
{
    FileReadResult read = FileGuard::Read(path);
    // The status is set even on failure, so the caller can tell a missing file from an unreadable
    // one.
    if (status) *status = read.status;
    if (read.status != FileReadStatus::Ok) return std::nullopt;
    DecodedText decoded = DecodeText(read.bytes);
    return TTextFile(std::move(decoded.text), decoded.encoding);
}

QStringList TTextFile::Lines() const
{
    QStringList lines;
    ForEachLine(text_, [&lines](QStringView line) { lines.append(line.toString()); });
    return lines;
}

void TTextFile::SetLines(const QStringList& lines)
{
    qsizetype size = 0;
    // Sizes the buffer for each line plus its CR LF: for "ab" and "c", that is 4 + 3 = 7
    // characters.
    for (const QString& line : lines) size += line.size() + 2;
    text_.clear();
    text_.reserve(size);
    for (const QString& line : lines) text_.append(line).append(QLatin1StringView("\r\n"));
}

bool TTextFile::Write(const QString& path)
{
    EncodedText encoded = EncodeForFile(text_, encoding_);
    if (!WriteFileAtomically(path, encoded.bytes)) return false;
    // The encoding changes only after a successful write; after a failure, the object keeps the
    // encoding it was read in.
    encoding_ = encoded.encoding;
    return true;
}

namespace {

// Why a write failed, for the operator: the cause, not Qt's "Unknown error".
QString WriteErrorText(int error, const QString& fallback)
{
    switch (error) {
        case ENOSPC:
        case EFBIG:
        case EDQUOT:
            return QStringLiteral("kein Speicherplatz");
        case EACCES:
        case EPERM:
            return QStringLiteral("keine Berechtigung zum Schreiben");
        case EROFS:
            return QStringLiteral("das Laufwerk ist schreibgeschützt");
        case EIO:
            return QStringLiteral("Ein-/Ausgabefehler beim Schreiben");
        case 0:
            return fallback;
        default:
            return QString::fromLocal8Bit(std::strerror(error));
    }
}

}  // namespace

bool WriteFileAtomically(const QString& path, const QByteArray& bytes)
{
    if (!FileGuard::CanWrite(path)) return false;
    FileGuard::BeforeWrite(path);
    QSaveFile file(path);
    // errno is cleared before each call it explains, so a stale value is not reported; 0 falls
    // back to Qt's error text.
    errno = 0;
    bool written = file.open(QIODevice::WriteOnly);
    QString reason = written ? QString() : WriteErrorText(errno, file.errorString());
    if (written && file.write(bytes) != bytes.size()) {
        reason = WriteErrorText(errno, file.errorString());  // before the cancel replaces it
        file.cancelWriting();
        written = false;
    }
    // The comma operator clears errno just before commit, which does the rename.
    if (written && (errno = 0, !file.commit())) {
        reason = WriteErrorText(errno, file.errorString());
        written = false;
    }
    // Every outcome, success or failure, is reported to FileGuard with the German reason when the
    // write failed.
    FileGuard::NoteWrite(path, written,
                         written ? QString() : QStringLiteral("Schreibfehler (%1)").arg(reason));
    return written;
}
