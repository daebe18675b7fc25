/*
 * Keeps the model behind the layout tab strip and the layout combo: the tab names, the combo
 * items, the current tab and the combo text. Operator events arrive through TabChange, ComboChange
 * and the commands, and each ends in OnChanged so that the window redraws from the getters.
 * Loading and saving go through TLayoutFile and the window's On... callbacks. The flags
 * suppressTabs_, suppressCombo_ and busy_ stop a change made from code from being handled again as
 * an operator change.
 */
#include "TLayoutControls.h"

#include "core/base/Logging.h"
#include "core/base/OperatorQuestions.h"
#include "core/base/PlainName.h"

#include <QFile>

namespace {

const QString kInfo = QStringLiteral(" Info ");

// Sets a flag for the length of a scope.
struct FlagScope {
    bool& flag;
    explicit FlagScope(bool& f) : flag(f) { flag = true; }
    ~FlagScope() { flag = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;
};

}  // namespace

void TLayoutControls::SetPaths(const QString& folder, const QString& lastFile)
{
    folder_ = folder;
    lastFile_ = lastFile;
}

bool TLayoutControls::SaveLayout(const QString& path)
{
    bool saved = false;
    try {
        // With no OnCollect set, nothing is saved and the error box appears.
        saved = OnCollect && TLayoutFile::Save(path, OnCollect());
    } catch (...) {
        Logging::LogCaught(lcApp(), "SaveLayout");
    }
    if (!saved) {
        MessageRequest request;
        request.caption = QStringLiteral("Fehler");
        request.text = QStringLiteral("Fehler in SaveLayout()!");
        request.picture = int(MessagePicture::Error);
        questions_.Ask(request);
    }
    return saved;
}

bool TLayoutControls::LoadLayout(const QString& path, bool restoreWindow)
{
    // The window's present values are the starting point, so entries the file does not set keep
    // what the window has.
    TLayoutValues values = OnCollect ? OnCollect() : TLayoutValues{};
    // A failed check means no usable file, and the default arrangement is widened instead.
    if (!TLayoutFile::CheckAndPurge(path)) {
        if (OnWidenDefault) OnWidenDefault();
        return false;
    }
    const bool read = TLayoutFile::Read(path, values);
    if (!read) qCWarning(lcApp) << "Layout nicht geladen:" << path;
    // Also after a failed read: the buttons and columns show what the window has.
    if (OnApply) OnApply(values, restoreWindow && read);
    return read;
}

void TLayoutControls::FillLists()
{
    const TLayoutFile::TListing listing = TLayoutFile::List(folder_, lastFile_);
    hasLast_ = listing.hasLast;
    tabs_.clear();
    // When present, the last-layout tab is always index 0; IsLastTab relies on this.
    if (hasLast_) tabs_.append(kLastTab);
    tabs_.append(listing.names);
    items_ = listing.names;
    currentTab_ = tabs_.isEmpty() ? -1 : 0;
    // A combo text naming a layout that no longer exists is cleared; empty text never matches.
    if (IndexOf(items_, comboText_) < 0) comboText_.clear();
    Changed();
}

void TLayoutControls::TabChange(int index)
{
    // The checks come before currentTab_ is touched, so a tab change during a load or while
    // closing is lost completely.
    if (closing_ || busy_) return;
    // An index out of range keeps the old tab, which is then reloaded.
    if (index >= -1 && index < tabs_.size()) currentTab_ = index;
    // A suppressed change is one-shot: it records the index without loading and then re-arms the
    // handling.
    if (suppressTabs_) {
        suppressTabs_ = false;
        return;
    }
    {
        FlagScope busy(busy_);
        // busy_ is already set here, so the window sees Busy() and can disable the strip.
        Changed();  // the strip is disabled while the layout loads
        try {
            if (currentTab_ >= 0) {
                const QString name = tabs_[currentTab_];
                if (IsLastTab(currentTab_)) {
                    // The last-layout tab loads its file but leaves the combo alone, since that
                    // file is not among its items.
                    if (QFile::exists(lastFile_)) LoadLayout(lastFile_, true);
                } else {
                    const QString path = TLayoutFile::PathOf(folder_, name);
                    if (QFile::exists(path)) {
                        LoadLayout(path, true);
                        ShowInCombo(name);
                    }
                }
            }
        } catch (...) {
            // The strip stays usable; the window keeps what it has.
            Logging::LogCaught(lcApp(), "Layout-Reiter");
        }
    }
    // The flag is reset in case a nested SelectTab set it during the load.
    suppressTabs_ = false;
    Changed();
}

void TLayoutControls::ComboChange(const QString& text)
{
    // Changes made from code through ShowInCombo or CloseTab are ignored here.
    if (suppressCombo_) return;
    comboText_ = text;
    const QString path = TLayoutFile::PathOf(folder_, text);
    if (text.isEmpty() || !QFile::exists(path)) {
        Changed();
        return;
    }
    LoadLayout(path, true);
    const int tab = IndexOf(tabs_, text);
    // The matching tab is selected with tab handling suppressed, so the file is not loaded twice.
    if (tab >= 0 && !IsLastTab(tab)) {
        // The layout is loaded already: the tab only follows.
        FlagScope suppress(suppressTabs_);
        SelectTab(tab);
    }
    Changed();
}

void TLayoutControls::SaveCommand()
{
    // The flag lasts for the command only, so a tab chosen afterwards always loads.
    FlagScope suppress(suppressTabs_);
    // Without a name dialog or after "Abbruch" nothing changes.
    if (!OnAskName) return;
    const std::optional<QString> name = OnAskName(items_);
    if (!name) return;
    if (!IsPlainName(*name)) {
        // The file would land outside the layouts folder.
        questions_.Notice(kInfo,
                          QStringLiteral("Der Name \"%1\" ist als Layoutname nicht möglich:\n"
                                         "er darf kein \"/\" enthalten und nicht \".\" oder "
                                         "\"..\" sein.")
                              .arg(*name),
                          QStringLiteral("Ok"), int(MessagePicture::Warning));
        return;
    }
    const int existing = IndexOf(items_, *name);
    if (existing < 0) {
        items_.append(*name);
        tabs_.append(*name);
        // Tab handling is suppressed, so selecting the new tab loads nothing; the file does not
        // exist until SaveLayout writes it.
        SelectTab(int(tabs_.size()) - 1);
        SaveLayout(TLayoutFile::PathOf(folder_, *name));
        ShowInCombo(*name);
    } else {
        if (questions_.Question(kInfo,
                                QStringLiteral("Soll das bestehende Layout wirklich überschrieben "
                                               "werden?"),
                                int(MessagePicture::Question)) != kAnswerYes)
            return;
        // The stored spelling is used, so saving "rock" over "Rock" rewrites Rock's file and keeps
        // its name.
        const QString stored = items_[existing];
        SaveLayout(TLayoutFile::PathOf(folder_, stored));
        ShowInCombo(stored);
    }
    Changed();
}

void TLayoutControls::RemoveCommand()
{
    const int item = IndexOf(items_, comboText_);
    if (item < 0) return;
    if (!AskDelete()) return;
    const QString name = items_[item];
    const QString path = TLayoutFile::PathOf(folder_, name);
    if (QFile::exists(path) && !QFile::remove(path)) {
        qCWarning(lcApp) << "Layout nicht gelöscht:" << path;
        questions_.Notice(
            QStringLiteral("Fehler"),
            QStringLiteral("Das Layout \"%1\" konnte nicht gelöscht werden.\n%2").arg(name, path),
            QStringLiteral("Ok"), int(MessagePicture::Error));
        return;
    }
    // The window keeps its arrangement: removing a tab loads no other layout.
    for (int tab = int(tabs_.size()) - 1; tab >= 0; --tab) {
        if (IsLastTab(tab) || tabs_[tab].compare(name, Qt::CaseInsensitive) != 0) continue;
        tabs_.removeAt(tab);
        if (currentTab_ > tab || currentTab_ >= tabs_.size()) --currentTab_;
    }
    items_.removeAt(item);
    comboText_.clear();
    Changed();
}

bool TLayoutControls::CloseTab(int index)
{
    FlagScope suppress(suppressTabs_);
    if (index < 0 || index >= tabs_.size() || IsLastTab(index)) return false;
    const QString name = tabs_[index];
    const QString path = TLayoutFile::PathOf(folder_, name);
    if (!QFile::exists(path) || !AskDelete()) return false;
    if (!QFile::remove(path)) {
        qCWarning(lcApp) << "Layout nicht gelöscht:" << path;
        questions_.Notice(
            QStringLiteral("Fehler"),
            QStringLiteral("Das Layout \"%1\" konnte nicht gelöscht werden.\n%2").arg(name, path),
            QStringLiteral("Ok"), int(MessagePicture::Error));
        return false;
    }
    tabs_.removeAt(index);
    // The strip selects the right neighbour (or the left one at the end); its change is
    // suppressed.
    if (currentTab_ > index || currentTab_ >= tabs_.size()) SelectTab(currentTab_ - 1);
    {
        // The combo's items change while combo handling is suppressed.
        FlagScope quiet(suppressCombo_);
        const int item = IndexOf(items_, name);
        if (item >= 0) items_.removeAt(item);
    }
    comboText_.clear();
    Changed();
    return true;
}

void TLayoutControls::SelectTab(int index)
{
    // Choosing the same tab again does nothing here; Reload calls TabChange directly for that.
    if (index == currentTab_) return;
    TabChange(index);
}

void TLayoutControls::ShowInCombo(const QString& name)
{
    // Sets the text without going through ComboChange, so the layout is not loaded a second time.
    FlagScope quiet(suppressCombo_);
    comboText_ = name;
}

int TLayoutControls::IndexOf(const QStringList& list, const QString& name) const
{
    // An empty name never matches, even in a list that holds an empty entry.
    if (name.isEmpty()) return -1;
    for (int i = 0; i < list.size(); ++i) {
        if (list[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    }
    return -1;
}

bool TLayoutControls::AskDelete()
{
    return questions_.Question(kInfo,
                               QStringLiteral("Soll das selektierte Layout wirklich gelöscht "
                                              "werden?"),
                               int(MessagePicture::Question)) == kAnswerYes;
}

// All model changes end here; with no OnChanged set, the window is simply not told.
void TLayoutControls::Changed()
{
    if (OnChanged) OnChanged();
}
