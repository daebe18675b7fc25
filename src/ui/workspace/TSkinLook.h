#pragma once

#include <QPalette>
#include <QString>

class QApplication;

// The look of a skin for the whole window on the Fusion style: a palette and a style sheet that
// paint tool bars, dock panels, tabs, buttons, scroll bars, menus and dialogs. The grids,
// displays and charts take their colours from the skin's scheme (TSkinScheme) on top of this.
// Window thread only.
class TSkinLook {
public:
    // The colours of a skin's chrome; a name not known takes the first skin's.
    struct TChrome {
        QRgb window;  // panels, tool bars, dialogs
        QRgb windowText;
        QRgb base;  // edit fields, lists
        QRgb baseText;
        QRgb button;
        QRgb buttonText;
        QRgb highlight;  // selection, pressed and checked buttons
        QRgb highlightText;
        QRgb title;  // dock panel title bars and the tab in front
        QRgb titleText;
        QRgb border;
        bool dark;
    };
    static TChrome ChromeOf(const QString& skinName);
    static QPalette PaletteOf(const QString& skinName);
    static QString StyleSheetOf(const QString& skinName);

    // Fusion, the palette and the style sheet for every widget of the application.
    static void Apply(QApplication& application, const QString& skinName);
};
