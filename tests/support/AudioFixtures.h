#pragma once

#include <QDir>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>

// Audio files made at test time with ffmpeg: a sine tone with the given tags, in the format the
// file name's extension asks for. Answers the path, or an empty text when ffmpeg failed.
inline QString MakeToneFile(const QString& folder, const QString& fileName, double seconds,
                            const QMap<QString, QString>& tags = {}, int frequency = 1000)
{
    const QString path = QDir(folder).filePath(fileName);
    const QString ext = fileName.section(QLatin1Char('.'), -1).toLower();
    QStringList args = {"-v", "error", "-y", "-f", "lavfi", "-i",
                        QString("sine=frequency=%1:sample_rate=44100:duration=%2").arg(frequency).arg(seconds)};
    for (auto it = tags.begin(); it != tags.end(); ++it) args << "-metadata" << it.key() + "=" + it.value();
    if (ext == "mp3") args << "-c:a" << "libmp3lame" << "-id3v2_version" << "3" << "-f" << "mp3";
    else if (ext == "mp2" || ext == "mp1") args << "-c:a" << "mp2" << "-f" << "mp2";
    else if (ext == "wav") args << "-c:a" << "pcm_s16le" << "-f" << "wav";
    else if (ext == "ogg") args << "-c:a" << "libvorbis" << "-f" << "ogg";
    else if (ext == "aif") args << "-f" << "aiff" << "-write_id3v2" << "1";
    else if (ext == "wma") args << "-c:a" << "wmav2" << "-f" << "asf";
    else if (ext == "m4a") args << "-c:a" << "aac" << "-f" << "ipod";
    args << path;
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", args);
    if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitCode() != 0) return {};
    return path;
}
