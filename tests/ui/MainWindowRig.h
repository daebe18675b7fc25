#pragma once

#include "ui/app/TDMMain.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// A database with one title, so that the start does not lead to the first import.
inline TEnvironment TestEnv(const QTemporaryDir& dir)
{
    QDir().mkpath(dir.filePath("data/Duomix/3.0"));
    QFile db(dir.filePath("data/Duomix/3.0/DM_DB.dmd"));
    if (!db.exists() && db.open(QIODevice::WriteOnly))
        db.write(
            "[~~HEADER~~]\r\nCorrectedNotes=1\r\nClearDSP=1\r\n[/m/a.mp3]\r\nTAG=0 | A | B\r\n");
    TEnvironment env;
    env.xdgDataHome = dir.filePath("data");
    env.xdgConfigHome = dir.filePath("config");
    env.executableDir = dir.filePath("bin");
    return env;
}

inline void WaitStarted(TDMMain& w)
{
    QTRY_VERIFY(w.Core().PlayerControlsEnabled());
}

// Started, shown and the active window, so that its keys reach it.
inline bool StartActive(TDMMain& w)
{
    w.Start();
    if (!QTest::qWaitFor([&w] { return w.Core().PlayerControlsEnabled(); })) return false;
    w.show();
    w.activateWindow();
    QApplication::setActiveWindow(&w);
    return QTest::qWaitForWindowActive(&w);
}
