#pragma once

#include <QString>
#include <QStringList>

#include "core/settings/TIniImage.h"

#include <array>

inline TFileTypeTicks AllFileTypes()
{
    TFileTypeTicks all;
    all.fill(true);
    return all;
}

// What the operator chose in the import dialog.
struct TImportChoice {
    QString folder;
    bool addToOld = true;
    TFileTypeTicks fileTypes = AllFileTypes();
};

// "." and each ticked type; empty when none is ticked, which accepts every file.
QStringList ImportExtensions(const TFileTypeTicks& fileTypes);
// The folder the next import starts in: the chosen one cut before its last separator, so a
// folder written without closing separator gives its parent.
QString NextScanFolder(const QString& chosen);
