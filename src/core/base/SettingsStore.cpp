/*
 * Holds one settings file as an IniDocument, reads typed values from it through lenient parsers,
 * and writes each change straight back unless a batch is open (batchDepth_ above zero), in which
 * case Flush has to run later. A store opened with OpenForReading has no path, so its changes stay
 * in memory. Unparsable or out-of-range text always yields the caller's fallback.
 */
#include "SettingsStore.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>
#include <limits>

std::optional<int> ParseStoredInteger(QStringView text)
{
    bool ok = false;
    // Base 10 after trimming; "12abc" or a number beyond int, such as 3000000000, gives nullopt,
    // and the caller then uses its fallback.
    const qlonglong value = text.trimmed().toLongLong(&ok, 10);
    if (!ok || value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    return int(value);
}

std::optional<bool> ParseStoredBool(QStringView text)
{
    const QStringView t = text.trimmed();
    // Any integer counts: "0" is false, while "2" and "-1" are true. Otherwise only "true" or
    // "false" in any letter case is accepted.
    if (auto number = ParseStoredInteger(t)) return *number != 0;
    if (t.compare(u"true", Qt::CaseInsensitive) == 0) return true;
    if (t.compare(u"false", Qt::CaseInsensitive) == 0) return false;
    return std::nullopt;
}

std::optional<double> ParseDecimal(QStringView text, double minimum, double maximum)
{
    QString t = text.trimmed().toString();
    for (QChar& c : t) {
        if (c == QLatin1Char('.') || c == QLatin1Char(',')) {
            c = QLatin1Char('.');
            break;
        }
    }
    bool ok = false;
    const double value = t.toDouble(&ok);
    // std::isfinite first: NaN compares false with every bound.
    if (!ok || !std::isfinite(value) || value < minimum || value > maximum) return std::nullopt;
    return value;
}

SettingsStore::SettingsStore(QString path)
{
    Open(path);
}

void SettingsStore::Open(const QString& path)
{
    path_ = path;
    // The read status is dropped: a missing and an unreadable file both start empty, and
    // IniDocument::Save refuses to write back a file whose read failed.
    doc_.Load(path);
}

QString SettingsStore::ReadString(const QString& section, const QString& key,
                                  const QString& fallback) const
{
    return doc_.ReadString(section, key, fallback);
}

int SettingsStore::ReadInteger(const QString& section, const QString& key, int fallback) const
{
    const auto text = doc_.Value(section, key);
    if (!text) return fallback;
    return ParseStoredInteger(*text).value_or(fallback);
}

bool SettingsStore::ReadBool(const QString& section, const QString& key, bool fallback) const
{
    const auto text = doc_.Value(section, key);
    if (!text) return fallback;
    return ParseStoredBool(*text).value_or(fallback);
}

bool SettingsStore::ValueExists(const QString& section, const QString& key) const
{
    return doc_.HasKey(section, key);
}

bool SettingsStore::SectionExists(const QString& section) const
{
    return doc_.HasSection(section);
}

void SettingsStore::WriteString(const QString& section, const QString& key, const QString& value)
{
    doc_.WriteString(section, key, value);
    Changed();
}

void SettingsStore::WriteInteger(const QString& section, const QString& key, int value)
{
    WriteString(section, key, QString::number(value));
}

void SettingsStore::WriteBool(const QString& section, const QString& key, bool value)
{
    // Stored as "1" or "0", which ParseStoredBool reads back.
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void SettingsStore::EraseSection(const QString& section)
{
    doc_.EraseSection(section);
    Changed();
}

void SettingsStore::OpenForReading(const QString& path)
{
    Open(path);
    // The path is cleared after loading, so Flush then reports success without writing anything.
    path_.clear();
}

void SettingsStore::Changed()
{
    if (batchDepth_ == 0) Flush();
}

bool SettingsStore::Flush()
{
    // When nothing changed or there is no path, Flush succeeds without touching the disk.
    if (!doc_.IsModified() || path_.isEmpty()) return true;
    // The result of mkpath is not checked; a folder that cannot be made makes Save fail.
    QDir().mkpath(QFileInfo(path_).absolutePath());
    return doc_.Save(path_);
}
