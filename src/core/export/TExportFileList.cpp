/*
 * Keeps the rows in memory and calls OnChanged after every change, even one that changed nothing;
 * List rebuilds the rows from a folder scan, while AddExported and Remove edit them in place.
 */
#include "TExportFileList.h"

#include "ExportSizeText.h"

#include "core/settings/TIniImage.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

bool TExportFileList::IsAudioFile(const QString& name)
{
    const QString suffix = QFileInfo(name).suffix();
    // Only the suffix after the last dot counts, compared against kFileTypeKeys without regard to
    // case.
    return std::any_of(kFileTypeKeys.begin(), kFileTypeKeys.end(), [&suffix](const char* key) {
        return suffix.compare(QLatin1String(key), Qt::CaseInsensitive) == 0;
    });
}

void TExportFileList::List(const QString& folder)
{
    rows_.clear();
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files | QDir::NoDotAndDotDot,
                                                           QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& file : files) {
        if (IsAudioFile(file.fileName()))
            rows_.push_back({file.fileName(), SizeText(file.size(), TSizeTextStyle::Scan)});
    }
    Changed();
}

void TExportFileList::Clear()
{
    rows_.clear();
    Changed();
}

void TExportFileList::AddExported(const QStringList& sources)
{
    for (const QString& source : sources) {
        const QFileInfo info(source);
        // Names are compared exactly, so a source whose name differs from a row only in case gets
        // a second row; sources that are not files are skipped.
        if (!info.isFile() || Has(info.fileName())) continue;
        rows_.push_back({info.fileName(), SizeText(info.size(), TSizeTextStyle::Added)});
    }
    Changed();
}

void TExportFileList::Remove(const QStringList& names)
{
    // Every row whose name is in the list goes; names without a row are ignored.
    std::erase_if(rows_, [&](const Row& row) { return names.contains(row.name); });
    Changed();
}

bool TExportFileList::Has(const QString& name) const
{
    return std::any_of(rows_.begin(), rows_.end(),
                       [&](const Row& row) { return row.name == name; });
}

void TExportFileList::Changed()
{
    if (OnChanged) OnChanged();
}
