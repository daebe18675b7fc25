#pragma once

#include <QString>
#include <QtGlobal>

// Byte counts as text. The same thresholds serve three places that format differently.
enum class TSizeTextStyle {
    Drive,  // the four drive values
    Scan,   // file rows listed by scanning a folder
    Added,  // file rows added after an export
};

QString SizeText(qint64 bytes, TSizeTextStyle style);
