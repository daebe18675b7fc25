#include "TTextFile.h"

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
    qsizetype start = 0;
    const qsizetype size = text_.size();
    while (start < size) {
        qsizetype end = text_.indexOf(QLatin1Char('\n'), start);
        if (end < 0) end = size;
        qsizetype lineEnd = end;
        if (lineEnd > start && text_[lineEnd - 1] == QLatin1Char('\r')) --lineEnd;
        lines.append(text_.mid(start, lineEnd - start));
        start = end + 1;
    }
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
    std::optional<QByteArray> bytes = EncodeText(text_, encoding_);
    if (!bytes) {
        encoding_ = TextEncoding::Utf8Bom;
        bytes = EncodeText(text_, encoding_);
    }
    return WriteFileAtomically(path, *bytes);
}

bool WriteFileAtomically(const QString& path, const QByteArray& bytes)
{
    if (!FileGuard::CanWrite(path)) return false;
    FileGuard::BeforeWrite(path);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
