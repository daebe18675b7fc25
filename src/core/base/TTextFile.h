#pragma once

#include "FileGuard.h"
#include "TextEncoding.h"

#include <QString>
#include <QStringList>

#include <optional>

// A whole text file with the encoding it was read in, for the writers that work on lines
// rather than keys. Lines end in CR LF when written; LF alone is read too.
class TTextFile {
public:
    // Nothing when the file is missing or unreadable; status tells which (see FileGuard: an
    // unreadable file is never written in this run).
    static std::optional<TTextFile> Read(const QString& path, FileReadStatus* status = nullptr);

    explicit TTextFile(QString text = {}, TextEncoding encoding = TextEncoding::Windows1252)
        : text_(std::move(text)), encoding_(encoding)
    {
    }

    const QString& Text() const { return text_; }
    TextEncoding Encoding() const { return encoding_; }
    QStringList Lines() const;
    void SetLines(const QStringList& lines);
    void SetText(QString text) { text_ = std::move(text); }

    // Writes beside the target and renames over it, so a failure leaves the old file whole.
    // Encoded as TextEncoding says; Encoding() is then the one written.
    bool Write(const QString& path);

private:
    QString text_;
    TextEncoding encoding_;
};

// Writes bytes beside the target and renames them over it; false on any failure, and for a
// file that could not be read in this run.
bool WriteFileAtomically(const QString& path, const QByteArray& bytes);
