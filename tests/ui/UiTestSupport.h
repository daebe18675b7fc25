#pragma once

#include "ui/app/TDMMessageBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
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
