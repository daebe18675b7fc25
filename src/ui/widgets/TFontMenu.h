#pragma once

#include "core/workspace/TViewFonts.h"

#include <functional>

class QAction;
class QFont;
class QMenu;
class QString;

// A popup entry that runs `action`; without one (or not `enabled`) it stays disabled, so an
// entry never does nothing.
QAction* AddMenuEntry(QMenu& menu, const QString& text, const std::function<void()>& action,
                      bool enabled = true);

// The font entries of a list view's popup menu: "Schriftgröße:" with the sizes, "Schrift Fett"
// and "Schrift Kursiv". Choosing one hands the view's whole new font to `apply`.
void AddFontEntries(QMenu& menu, const TViewFont& current,
                    const std::function<void(const TViewFont&)>& apply);

// A widget's font with the view font's size and styles, the other properties kept.
QFont WithViewFont(QFont font, const TViewFont& view);
