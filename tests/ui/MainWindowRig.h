#pragma once

#include "ui/UiTestSupport.h"
#include "ui/app/TDMMain.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// A database with one title, so that the start does not lead to the first import.
inline TEnvironment TestEnv(const QTemporaryDir& dir)
{
    return OneTitleEnv(dir);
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
