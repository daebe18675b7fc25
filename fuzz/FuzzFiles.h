#pragma once

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>

// One temporary folder for the whole fuzz run; inputs are written to files in it.
inline QString FuzzFile(const char* name, const uint8_t* data, size_t size)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(reinterpret_cast<const char*>(data), qint64(size));
    return path;
}
