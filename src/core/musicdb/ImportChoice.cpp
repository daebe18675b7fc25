/*
 * Maps the dialog's type ticks to extension filters and finds the folder the next import starts
 * in.
 */
#include "ImportChoice.h"

QStringList ImportExtensions(const TFileTypeTicks& fileTypes)
{
    QStringList extensions;
    for (size_t i = 0; i < fileTypes.size(); ++i) {
        if (fileTypes[i]) extensions << QLatin1Char('.') + QLatin1String(kFileTypeKeys[i]);
    }
    return extensions;
}

QString NextScanFolder(const QString& chosen)
{
    const qsizetype cut =
        std::max(chosen.lastIndexOf(QLatin1Char('/')), chosen.lastIndexOf(QLatin1Char('\\')));
    // With no separator the text is kept whole.
    return cut < 0 ? chosen : chosen.left(cut);
}
