#pragma once

#include "IniDocument.h"

#include <QString>

#include <optional>

// The program's settings component: named values in named sections, kept in one INI file.
// Section names keep their backslashes ("System\Path"); sections and keys ignore letter case.
// Integers and booleans are stored as decimal text (booleans 1 and 0), so an integer written as
// text reads back as that integer. Every write reaches the file at once unless a batch is open;
// the batch writes once when it closes.
class SettingsStore {
public:
    SettingsStore() = default;
    explicit SettingsStore(QString path);

    // Reads the file anew; a missing file is an empty store.
    void Open(const QString& path);
    // Reads the file; later writes stay in memory (a tool that must leave the settings alone).
    void OpenForReading(const QString& path);
    const QString& Path() const { return path_; }

    QString ReadString(const QString& section, const QString& key, const QString& fallback) const;
    int ReadInteger(const QString& section, const QString& key, int fallback) const;
    bool ReadBool(const QString& section, const QString& key, bool fallback) const;
    bool ValueExists(const QString& section, const QString& key) const;
    bool SectionExists(const QString& section) const;

    void WriteString(const QString& section, const QString& key, const QString& value);
    void WriteInteger(const QString& section, const QString& key, int value);
    void WriteBool(const QString& section, const QString& key, bool value);
    void EraseSection(const QString& section);

    // False when the last write could not reach the file (not reported to the operator).
    bool Flush();

    class Batch {
    public:
        explicit Batch(SettingsStore& store) : store_(store) { ++store_.batchDepth_; }
        ~Batch()
        {
            if (--store_.batchDepth_ == 0) store_.Flush();
        }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        SettingsStore& store_;
    };

    const IniDocument& Document() const { return doc_; }

private:
    void Changed();

    QString path_;
    IniDocument doc_;
    int batchDepth_ = 0;
};

// Parse helpers shared by every reader of stored numbers.
std::optional<int> ParseStoredInteger(QStringView text);
std::optional<bool> ParseStoredBool(QStringView text);
// A decimal number whose first "." or "," is the decimal mark. "nan", "inf" and numbers too
// large for a double are unreadable (none), as is anything outside [minimum, maximum]: the
// default range keeps every value convertible to float.
std::optional<double> ParseDecimal(QStringView text, double minimum = -3.0e38,
                                   double maximum = 3.0e38);
