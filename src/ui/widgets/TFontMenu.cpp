/*
 * Popup menu helpers. One adds a size submenu and two style toggles, each building a whole new
 * view font from a copy of the given one and handing it to a callback. Another copies a view
 * font's size and styles onto a QFont. A third adds an entry that is disabled unless it has an
 * action.
 */
#include "TFontMenu.h"

#include <QFont>
#include <QMenu>

#include <utility>

void AddFontEntries(QMenu& menu, const TViewFont& current,
                    const std::function<void(const TViewFont&)>& apply)
{
    QMenu* sizes = menu.addMenu(QStringLiteral("Schriftgröße:"));
    sizes->setObjectName(QStringLiteral("FontSizeMenu"));
    for (int size : {8, 9, 10, 11, 12, 14, 16, 18, 20}) {
        QAction* a = sizes->addAction(QString::number(size));
        a->setCheckable(true);
        a->setChecked(size == current.size);
        // Each size captures a copy of the current font, so picking it changes only the size. A
        // size not in the list leaves no entry checked.
        QObject::connect(a, &QAction::triggered, &menu, [apply, current, size] {
            TViewFont font = current;
            font.size = size;
            apply(font);
        });
    }
    // Bold and italic each change their own style and leave the other.
    for (const auto& [text, style] : {std::pair{"Schrift Fett", &TViewFont::bold},
                                      std::pair{"Schrift Kursiv", &TViewFont::italic}}) {
        QAction* a = menu.addAction(QString::fromUtf8(text));
        a->setCheckable(true);
        a->setChecked(current.*style);
        // The new check state from toggled goes into the chosen member of a copy of current.
        QObject::connect(a, &QAction::toggled, &menu, [apply, current, style = style](bool on) {
            TViewFont font = current;
            font.*style = on;
            apply(font);
        });
    }
}

QFont WithViewFont(QFont font, const TViewFont& view)
{
    font.setPointSize(view.PointSize());
    font.setBold(view.bold);
    font.setItalic(view.italic);
    return font;
}

QAction* AddMenuEntry(QMenu& menu, const QString& text, const std::function<void()>& action,
                      bool enabled)
{
    QAction* a = menu.addAction(text);
    // An entry without an action is shown disabled and never connected.
    a->setEnabled(enabled && bool(action));
    if (action) QObject::connect(a, &QAction::triggered, &menu, action);
    return a;
}
