#pragma once

#include "ui/app/TDMMessageBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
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
