#pragma once

#include <QMap>
#include <QProcess>
#include <QString>

// The tags as a second reader (ffprobe) sees them, keys lower-cased: the format's and the
// streams' (Ogg keeps its comments with the stream).
inline QMap<QString, QString> FfprobeTags(const QString& path)
{
    QProcess probe;
    probe.start("ffprobe", {"-v", "error", "-show_entries", "format_tags:stream_tags", "-of",
                            "default=noprint_wrappers=1", path});
    probe.waitForFinished(30000);
    QMap<QString, QString> tags;
    for (const QString& line : QString::fromUtf8(probe.readAllStandardOutput()).split('\n')) {
        const qsizetype eq = line.indexOf('=');
        if (eq > 0) tags[line.left(eq).mid(QString("TAG:").size()).toLower()] = line.mid(eq + 1);
    }
    return tags;
}
