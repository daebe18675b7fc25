/*
 * Fills the eight tag boxes from the selected titles and writes a box's chosen text back into
 * those titles, saving the changed tags in one database call.
 */
#include "TTagPanel.h"

#include "core/titles/TitleValues.h"

#include <QSet>

const QString TTagPanel::kKeep = QStringLiteral(" < beibehalten >");
const QString TTagPanel::kRemove = QStringLiteral(" < entfernen >");

void TTagPanel::Fill(const TTitleList& selected)
{
    TTitleList valid;
    for (const TTitleRef& ref : selected) {
        // References whose title is gone are left out of both the boxes and the cover choice.
        if (ref.Get()) valid.push_back(ref);
    }
    for (int f = 0; f < kTagFieldCount; ++f) {
        const auto field = TTagField(f);
        Box& box = boxes_[size_t(f)];
        box.items = {kKeep, kRemove};
        QSet<QString> seen;
        for (const TTitleRef& ref : valid) {
            const QString value = ref.Get()->GetField(field);
            // Empty values and exact duplicates are skipped; values that differ only in letter
            // case both appear.
            if (value.isEmpty() || seen.contains(value)) continue;
            seen.insert(value);
            box.items.append(value);
        }
        // The two fixed items plus exactly one value make three, so that value is shown; no value
        // or several values show kKeep.
        box.text = box.items.size() == 3 ? box.items.back() : kKeep;
    }
    coverTitle_ = valid.size() == 1 ? valid.front().Get() : nullptr;
}

int TTagPanel::Apply(DMMusicDB& database, const TTitleList& selected,
                     const std::array<QString, kTagFieldCount>& texts)
{
    int changed = 0;
    for (const TTitleRef& ref : selected) {
        TPlayerTitle* title = ref.Get();
        if (!title) continue;
        bool any = false;
        for (int f = 0; f < kTagFieldCount; ++f) {
            const QString& text = texts[size_t(f)];
            QString& stored = title->Field(TTagField(f));
            // Only real changes count: removing an empty field or setting the same text leaves the
            // title unmarked.
            if (text == kKeep) continue;
            if (text == kRemove) {
                if (stored.isEmpty()) continue;
                stored.clear();
            } else {
                if (text == stored) continue;
                stored = text;
            }
            any = true;
        }
        if (!any) continue;
        CleanTagTexts(*title);  // a " | " would split the stored line
        title->Changed = true;
        ++changed;
    }
    // Tags are written once for all changed titles, and not at all when nothing changed.
    if (changed > 0) database.WriteChangedTags();
    return changed;
}
