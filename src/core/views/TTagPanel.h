#pragma once

#include "core/musicdb/DMMusicDB.h"
#include "core/titles/TPlayerTitle.h"

#include <QString>
#include <QStringList>

#include <array>

// What the tag panel shows for the selected titles and what applying it does: eight boxes in the
// order of TTagField, each listing " < beibehalten >", " < entfernen >" and the distinct values
// of its field. Window thread only.
class TTagPanel {
public:
    static const QString kKeep;    // " < beibehalten >"
    static const QString kRemove;  // " < entfernen >"

    struct Box {
        QStringList items;
        QString text;  // what the box shows
    };

    // FillTagPanel: the boxes from the selected valid titles, in selection order. A box with
    // exactly one value shows it, otherwise " < beibehalten >".
    void Fill(const TTitleList& selected);
    const Box& BoxAt(TTagField field) const { return boxes_[size_t(field)]; }
    // The title whose cover the panel shows: the only selected one, else none.
    TPlayerTitle* CoverTitle() const { return coverTitle_.Get(); }

    // ApplyTagPanel: each box's text into every selected valid title (" < entfernen >" empties,
    // " < beibehalten >" keeps); changed titles are marked and their tags written (job 6).
    // Answers how many titles changed.
    static int Apply(DMMusicDB& database, const TTitleList& selected,
                     const std::array<QString, kTagFieldCount>& texts);

private:
    std::array<Box, kTagFieldCount> boxes_;
    TTitleRef coverTitle_;
};
