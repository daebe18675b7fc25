#pragma once

#include "core/base/Environment.h"
#include "ui/app/TDMMessageBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

// Acts on the next message box as soon as it is open (it runs its own modal loop).
inline void OnNextMessageBox(std::function<void(TDMMessageBox*)> act, int triesLeft = 200)
{
    QTimer::singleShot(10, [act = std::move(act), triesLeft]() mutable {
        auto* box = qobject_cast<TDMMessageBox*>(QApplication::activeModalWidget());
        if (box && box->isVisible()) {
            act(box);
            // A failed check inside act must not leave the test waiting on the box.
            if (box->isVisible()) box->done(-1);
        } else if (triesLeft > 0) {
            OnNextMessageBox(std::move(act), triesLeft - 1);
        }
    });
}

// A profile inside the folder whose database holds one title, so that a start of the main window
// does not lead to the first import.
inline TEnvironment OneTitleEnv(const QTemporaryDir& dir)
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

// Triggers an entry of the next popup menu (or of its submenu) once it is open, then closes it.
inline void PickFromNextPopup(const QString& submenu, const QString& entry)
{
    QTimer::singleShot(50, [submenu, entry] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        for (QAction* a : menu->actions()) {
            if (submenu.isEmpty() && a->text() == entry) a->trigger();
            if (a->menu() && a->text() == submenu) {
                for (QAction* s : a->menu()->actions())
                    if (s->text() == entry) s->trigger();
            }
        }
        menu->close();
    });
}
