#include "TTextFile.h"

#include "TextLines.h"

#include <QFile>
#include <QSaveFile>

std::optional<TTextFile> TTextFile::Read(const QString& path, FileReadStatus* status)
{
    FileReadResult read = FileGuard::Read(path);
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
    for (const QString& line : lines) size += line.size() + 2;
    text_.clear();
    text_.reserve(size);
    for (const QString& line : lines) text_.append(line).append(QLatin1StringView("\r\n"));
}

bool TTextFile::Write(const QString& path)
{
    EncodedText encoded = EncodeForFile(text_, encoding_);
    if (!WriteFileAtomically(path, encoded.bytes)) return false;
    encoding_ = encoded.encoding;
    return true;
}

bool WriteFileAtomically(const QString& path, const QByteArray& bytes)
{
    if (!FileGuard::CanWrite(path)) return false;
    FileGuard::BeforeWrite(path);
    QSaveFile file(path);
    bool written = file.open(QIODevice::WriteOnly);
    QString reason = written ? QString() : file.errorString();
    if (written && file.write(bytes) != bytes.size()) {
        reason = file.errorString();  // before the cancel replaces it
        file.cancelWriting();
        written = false;
    }
    if (written && !file.commit()) {
        reason = file.errorString();
        written = false;
    }
    FileGuard::NoteWrite(path, written,
                         written ? QString() : QStringLiteral("Schreibfehler (%1)").arg(reason));
    return written;
}
