/*
 * Loads and saves the ribbon's state as an INI file with Ribbon, QuickAccess and header sections.
 * Load accepts a file only when its MenuVersion matches kMenuVersion, then reads the options
 * leniently and the quick-access list up to a bounded count. Save writes the items as Item0, Item1
 * and so on with a matching Count, and stamps the version before saving.
 */
#include "TMenuFile.h"

#include "core/base/IniDocument.h"
#include "core/base/Logging.h"
#include "core/base/SettingsStore.h"

#include <algorithm>

namespace {

const QString kRibbon = QStringLiteral("Ribbon");
const QString kQuickAccess = QStringLiteral("QuickAccess");
const QString kHeader = QStringLiteral("~~HEADER~~");
const QString kVersionKey = QStringLiteral("MenuVersion");

// More commands than the ribbon has.
constexpr int kMaxQuickAccess = 1000;

QString ItemKey(int index)
{
    return QStringLiteral("Item%1").arg(index);
}

}  // namespace

std::optional<TMenuState> TMenuFile::Load(const QString& path)
{
    // An empty path means no menu file and yields nothing, without a log entry.
    if (path.isEmpty()) return std::nullopt;
    IniDocument ini;
    const FileReadStatus status = ini.Read(path);
    if (status == FileReadStatus::Missing) return std::nullopt;
    if (status != FileReadStatus::Ok) {
        qCWarning(lcSettings) << "Menüdatei nicht lesbar, Menüband wie entworfen:" << path;
        return std::nullopt;
    }
    const QString version = ini.ReadString(kHeader, kVersionKey, QString());
    if (version != QLatin1String(kMenuVersion)) {
        qCInfo(lcSettings) << "Menüdatei mit MenuVersion" << version << "übergangen:" << path;
        return std::nullopt;
    }
    TMenuState state;
    state.activeTab = ini.ReadString(kRibbon, QStringLiteral("ActiveTab"), QString());
    // Any stored text other than "0" counts as shown, and a missing key reads as "1".
    state.showTabGroups = ini.ReadString(kRibbon, QStringLiteral("ShowTabGroups"),
                                         QStringLiteral("1")) != QLatin1String("0");
    // Only a stored 1 gives position 1; anything else, including text toInt cannot read, gives 0.
    state.qatPosition =
        ini.ReadString(kRibbon, QStringLiteral("QatPosition"), QStringLiteral("0")).toInt() == 1
            ? 1
            : 0;
    // The count is trusted only as far as the entries go: never beyond the keys the section
    // holds, nor beyond kMaxQuickAccess. A count that was cut is logged.
    const QString countText =
        ini.ReadString(kQuickAccess, QStringLiteral("Count"), QStringLiteral("0"));
    const int stored = std::max(0, ParseStoredInteger(countText).value_or(0));
    // Keys counts every key of the section, Count included. Example: Count 5 with Item0 to Item2
    // gives present 4 and count 4; Item3 reads empty and is skipped, and the cut is logged.
    const int present = int(ini.Keys(kQuickAccess).size());
    const int count = std::min({stored, present, kMaxQuickAccess});
    // Text that does not parse as an integer is logged too, although it reads as 0.
    if (count != stored || !ParseStoredInteger(countText)) {
        qCWarning(lcSettings).noquote()
            << "Menüdatei: Count" << countText << "in" << path
            << "passt nicht zu den Einträgen, gelesen werden bis zu" << count;
    }
    for (int i = 0; i < count; ++i) {
        const QString name = ini.ReadString(kQuickAccess, ItemKey(i), QString());
        if (!name.isEmpty()) state.quickAccess.append(name);
    }
    return state;
}

bool TMenuFile::Save(const QString& path, const TMenuState& state)
{
    if (path.isEmpty()) return false;
    IniDocument ini;
    // The chain stops at the first failed write, leaving written false.
    bool written =
        ini.WriteString(kRibbon, QStringLiteral("ActiveTab"), state.activeTab) &&
        ini.WriteString(kRibbon, QStringLiteral("ShowTabGroups"),
                        state.showTabGroups ? QStringLiteral("1") : QStringLiteral("0")) &&
        ini.WriteString(kRibbon, QStringLiteral("QatPosition"), QString::number(state.qatPosition));
    // count numbers only the names actually written, so the items stay gapless from Item0 and
    // Count matches them.
    int count = 0;
    for (const QString& name : state.quickAccess) {
        // A name that does not fit on one line is left out rather than break the file.
        if (IniDocument::OneLine(name) && ini.WriteString(kQuickAccess, ItemKey(count), name))
            ++count;
    }
    // The file is saved only when every earlier write succeeded.
    written =
        written && ini.WriteString(kQuickAccess, QStringLiteral("Count"), QString::number(count)) &&
        ini.WriteString(kHeader, kVersionKey, QString::fromLatin1(kMenuVersion)) && ini.Save(path);
    if (!written) qCWarning(lcSettings) << "Menüdatei nicht geschrieben:" << path;
    return written;
}
