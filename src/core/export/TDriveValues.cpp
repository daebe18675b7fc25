/*
 * Turns one storage query into the panel's four texts and the bar's percentage, with all sizes in
 * Drive style.
 */
#include "TDriveValues.h"

#include "ExportSizeText.h"

#include <QDir>

std::optional<TDriveValues> TDriveValues::Read(const TExportFileSystem& fileSystem,
                                               const QString& folder)
{
    if (folder.isEmpty() || !QDir(folder).exists()) return std::nullopt;
    TDriveValues values;
    const std::optional<TExportFileSystem::Storage> storage = fileSystem.StorageOf(folder);
    if (!storage) {
        const QString unknown = QStringLiteral("--");
        values.name = values.size = values.free = values.used = unknown;
        return values;
    }
    const qint64 used = storage->size - storage->free;
    values.name = storage->name;
    values.size = SizeText(storage->size, TSizeTextStyle::Drive);
    values.free = SizeText(storage->free, TSizeTextStyle::Drive);
    values.used = SizeText(used, TSizeTextStyle::Drive);
    // The percentage is truncated from the free share: 100 GiB with 33.5 GiB free gives 66. A zero
    // size keeps 0 rather than dividing by it.
    if (storage->size != 0)
        values.usedPercent = int(100.0 - double(storage->free) / double(storage->size) * 100.0);
    return values;
}
