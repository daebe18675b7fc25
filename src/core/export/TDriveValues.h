#pragma once

#include "TExportFileSystem.h"

#include <QString>

#include <optional>

// The four drive values of the export panel and its used-space bar.
struct TDriveValues {
    QString name;
    QString size;
    QString free;
    QString used;
    int usedPercent = 0;

    // The values of the storage the folder is on; "--" in all four when it cannot be
    // determined; nothing when the folder does not exist (the panel then keeps its values).
    static std::optional<TDriveValues> Read(const TExportFileSystem& fileSystem,
                                            const QString& folder);
};
