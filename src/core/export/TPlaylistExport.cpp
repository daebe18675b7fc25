/*
 * Names the playlist file after the list and writes the copied files' bare names, UTF-8, one per
 * CRLF-ended line after the "#EXTM3U" header.
 */
#include "TPlaylistExport.h"

#include "core/base/Logging.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

QString TPlaylistExport::FileName(const QString& playlistName)
{
    QString name = playlistName;
    name.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QLatin1Char('\\'), QLatin1Char('_'));
    // "Rock/Pop" gives "Rock_Pop.m3u8", ".x" gives "_.x.m3u8", an empty name "_.m3u8".
    if (name.isEmpty() || name.startsWith(QLatin1Char('.'))) name.prepend(QLatin1Char('_'));
    return name + QStringLiteral(".m3u8");
}

bool TPlaylistExport::Write(const QString& targetFolder, const QString& playlistName,
                            const QStringList& copiedSources)
{
    QByteArray text = "#EXTM3U\r\n";
    for (const QString& source : copiedSources)
        text += QFileInfo(source).fileName().toUtf8() + "\r\n";
    QSaveFile file(QDir(targetFolder).filePath(FileName(playlistName)));
    // QSaveFile replaces the file only on commit: a failed open, short write or failed commit
    // leaves an earlier playlist untouched.
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
        qCWarning(lcExport) << "playlist file not written:" << file.fileName()
                            << file.errorString();
        return false;
    }
    return true;
}
