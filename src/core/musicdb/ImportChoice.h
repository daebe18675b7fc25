#pragma once

#include <QString>
#include <QStringList>

#include <array>

// What the operator chose in the import dialog.
struct TImportChoice {
    QString folder;
    bool addToOld = true;
    std::array<bool, 8> fileTypes = {true, true, true, true, true, true, true, true};  // mp1 .. m4a
};

// "." and each ticked type; empty when none is ticked, which accepts every file.
QStringList ImportExtensions(const std::array<bool, 8>& fileTypes);
// The folder the next import starts in: the chosen one cut before its last separator, so a
// folder written without closing separator gives its parent.
QString NextScanFolder(const QString& chosen);
