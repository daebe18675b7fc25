/*
 * Hands out one shared icon per standard-pixmap kind, emptying the cache whenever the application
 * style changes.
 */
#include "TTreeIcons.h"

#include <QApplication>
#include <QHash>
#include <QPointer>

namespace {

// Lives as long as the application, so no pixmap outlives it.
class IconCache final : public QObject {
public:
    using QObject::QObject;
    QPointer<QStyle> madeBy;
    QHash<int, QIcon> icons;
};

}  // namespace

QIcon TTreeIcons::Of(QStyle::StandardPixmap kind)
{
    QStyle* style = QApplication::style();
    static QPointer<IconCache> cache;
    if (!cache) cache = new IconCache(qApp);
    // madeBy is a QPointer, so a deleted style reads as null and a new style at the same address
    // still empties the cache.
    if (cache->madeBy != style) {
        cache->icons.clear();
        cache->madeBy = style;
    }
    auto it = cache->icons.find(int(kind));
    if (it == cache->icons.end()) it = cache->icons.insert(int(kind), style->standardIcon(kind));
    return *it;
}
