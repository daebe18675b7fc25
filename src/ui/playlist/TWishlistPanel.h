#pragma once

#include "core/playlist/TWishlist.h"

#include <QWidget>

#include <functional>

class QTableView;
class QToolButton;
class TWishlistModel;

// The panel "Wunschliste": the wishes with their buttons. Play and queue go through OnPlay (the
// window hands the wish to the decks); the folder button through OnShowFolder.
class TWishlistPanel : public QWidget {
    Q_OBJECT
public:
    explicit TWishlistPanel(TWishlist& wishes, QWidget* parent = nullptr);

    // The focused wish's row, -1 when there is none.
    int FocusedRow() const;
    void Refresh();
    void ApplyFont(int size, bool bold, bool italic);
    // "Schriftgröße:", "Schrift Fett", "Schrift Kursiv".
    void ShowContextMenu(const QPoint& globalPos);
    // The layout kept as "WishlistView": columns in the order shown, widths, sorting.
    QString LayoutText() const;
    void ApplyLayout(const QString& text);

    QTableView* Grid = nullptr;
    TWishlistModel* Model = nullptr;
    QToolButton* PlayWlTitleDirektBtn = nullptr;
    QToolButton* LoadWlTitleInPlayerBtn = nullptr;
    QToolButton* WlDeleteSelectedBtn = nullptr;
    QToolButton* WlDeleteAlldBtn = nullptr;
    QToolButton* ViewWishTitleFolder_Btn = nullptr;
    QToolButton* PrePlayWishTitleBtn = nullptr;

    std::function<void(int row, TWishlist::TPlayMode mode)> OnPlay;
    std::function<void(TPlayerTitle* title)> OnShowFolder;
    // "Selektierten Titel vorhören": the focused wish's title, or none.
    std::function<void(TPlayerTitle* title)> OnPreListen;
    // The context menu changed the font; the window keeps it under "WishlistView".
    std::function<void(int size, bool bold, bool italic)> OnFontChanged;
    // Only drags that start here are taken (the database view's grid).
    QWidget* DragSource = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TWishlist& wishes_;
};
