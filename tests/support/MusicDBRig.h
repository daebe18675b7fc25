#pragma once

#include "FakeOperator.h"
#include "core/base/Clock.h"
#include "core/base/TextEncoding.h"
#include "core/musicdb/DMMusicDB.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

// A database over files in a temporary folder, with scripted operator services.
struct MusicDBRig {
    QTemporaryDir dir;
    ScriptedQuestions questions;
    DirectProgressRunner progress;
    CountingPump pump;
    ManualClock clock{QDateTime(QDate(2026, 3, 5), QTime(14, 5, 9))};
    std::unique_ptr<DMMusicDB> db;

    MusicDBRig() { Reopen(); }

    QString DbPath() const { return dir.filePath("DM_DB.dmd"); }
    QString PlPath() const { return dir.filePath("DM_PL.dmp"); }

    // A fresh database object over the same files (as after a restart).
    DMMusicDB& Reopen()
    {
        db = std::make_unique<DMMusicDB>(TMusicDBServices{&questions, &progress, &pump, &clock});
        db->DatabasePath = DbPath();
        db->PlaylistPath = PlPath();
        return *db;
    }

    static void Write(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    }
    static QByteArray Read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The file as text with LF line ends, for readable comparisons, decoded as the program
    // reads it (Windows-1252 or UTF-8 with a mark).
    static QString Text(const QString& path)
    {
        return DecodeText(Read(path)).text.replace("\r\n", "\n");
    }

    // Adds and commits a title with the given path and artist.
    TPlayerTitle* Add(const QString& path, const QString& interpret = {})
    {
        auto record = std::make_unique<TPlayerTitle>();
        record->FileName = path;
        record->Interpret = interpret;
        TPlayerTitle* raw = record.get();
        if (!db->AddTitle(record)) return nullptr;
        db->CommitNewTitles();
        return raw;
    }
};
