/*
 * Reads and writes the application settings through the key table from SettingKeys, where each key
 * carries a read and a write function, an optional field accessor and the moments at which it is
 * written. ReadSettings runs the read of every key, then derives the log folder and the language
 * file and creates the data folders. Bulk writes pass through WriteKeys inside one store batch,
 * filtered by the moment. Single-field reads and writes find their key by comparing the given
 * field address with each key's field accessor.
 */
#include "AppSettings.h"

#include "TFileAssociations.h"

#include "TSettingKeys.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace {

void WriteKeys(SettingsStore& store, const TAppSettings& settings, TKeyWrite when)
{
    SettingsStore::Batch batch(store);
    for (const TSettingKey& key : SettingKeys()) {
        if (key.WrittenAt(when)) key.write(key, store, settings);
    }
}

// Matches by address, so field must point into the same settings object; WriteDeckTitle therefore
// passes a member of its own local record.
const TSettingKey* KeyOfField(const TAppSettings& settings, const void* field)
{
    for (const TSettingKey& key : SettingKeys()) {
        if (key.field && key.field(settings) == field) return &key;
    }
    Q_ASSERT_X(false, "KeyOfField", "no key of the settings table fills this field");
    return nullptr;
}

}  // namespace

QString TWindowPos::ToText() const
{
    return QString::asprintf("%d | %d | %d | %d | %d", state, left, top, width, height);
}

TWindowPos TWindowPos::FromText(const QString& text)
{
    // The designed window (the key table's default): maximised over 1200 x 1024 at the top left.
    const TWindowPos designed;
    TWindowPos pos = designed;
    const QStringList parts = text.split(QStringLiteral(" | "));
    // Fewer than five parts keep the whole designed position; a part that does not parse keeps
    // only its own designed value.
    if (parts.size() <= 4) return pos;
    int* fields[] = {&pos.state, &pos.left, &pos.top, &pos.width, &pos.height};
    for (int i = 0; i < 5; ++i) {
        if (auto v = ParseStoredInteger(parts[i])) *fields[i] = *v;
    }
    // A window entirely off the left or top edge could not be reached.
    if (pos.left + pos.width <= 0) {
        pos.left = designed.left;
        pos.width = designed.width;
    }
    if (pos.top + pos.height <= 0) {
        pos.top = designed.top;
        pos.height = designed.height;
    }
    return pos;
}

TSettingsDefaults TSettingsDefaults::Designed()
{
    TSettingsDefaults d;
    d.actPlayListColumns = {
        // Artist and title wide enough to read in full at the first start.
        {180, QStringLiteral("<Z>INTERPRET</Z><P align=\"center\">Interpret</P>")},
        {270, QStringLiteral("<Z>TITLE</Z><P align=\"center\">Titel</P>")},
        {50, QStringLiteral("<Z>LENGTH</Z>Länge")},
        {58, QStringLiteral("<Z>GENRE</Z>Genre")},
        {50, QStringLiteral("<Z>NOTE</Z>Note")},
        {64, QStringLiteral("<Z>PLAYED</Z><P align=\"center\">Gespielt</P>")},
        {120, QStringLiteral("<Z>LASTPLAYED</Z><P align=\"center\">Zuletzt gespielt</P>")},
        {55, QStringLiteral("<Z>TRACK</Z><P align=\"center\">Track</P>")},
        {60, QStringLiteral("<Z>ALBUM</Z>Album")},
        {48, QStringLiteral("<Z>YEAR</Z>Jahr")},
        {54, QStringLiteral("<Z>FILE</Z>Datei")},
        {94, QStringLiteral("<Z>COMMENT</Z>Kommentar")},
    };
    d.historyWidths = {70, 160, 160, 90, 70};  // Zeit, Interpret, Titel, Genre, Note
    return d;
}

QString HelpPageFile(const PATH_IMAGE& paths)
{
    // Beside the program in the build folder, or in the installed prefix's share folder.
    for (const QString& page :
         {paths.Install + QStringLiteral("/help/index.html"),
          paths.Install + QStringLiteral("/../share/duomix/help/index.html")}) {
        // The canonical path resolves the "/.." of the second candidate. When neither page exists,
        // the result is empty.
        if (QFileInfo::exists(page)) return QFileInfo(page).canonicalFilePath();
    }
    return {};
}

void CreateDataFolders(const PATH_IMAGE& paths)
{
    QDir dir;
    for (const QString& folder : {paths.Daten, paths.Log, paths.Layouts}) {
        // Empty paths are skipped; mkpath also creates missing parent folders.
        if (!folder.isEmpty()) dir.mkpath(folder);
    }
}

void ReadSettings(SettingsStore& store, const TEnvironment& env, const TSettingsDefaults& defaults,
                  TAppSettings& settings)
{
    const TKeyReadContext context{store, env, defaults};
    for (const TSettingKey& key : SettingKeys()) key.read(key, context, settings);
    // Derived after every key is read, so Daten already holds its stored value, and set before
    // CreateDataFolders so the log folder is created too.
    settings.Ini.Path.Log = settings.Ini.Path.Daten + QStringLiteral("/Log");
    settings.Ini.File.Language = settings.Ini.Path.Languages + QStringLiteral("/German.ini");
    CreateDataFolders(settings.Ini.Path);
    // Set to true whatever was stored.
    settings.Ini.System.AutoSavePlaylistTab = true;
    settings.Ini.System.Associated = ReadAssociations(env);
}

void WriteSettingsAtClose(SettingsStore& store, const TAppSettings& settings)
{
    WriteKeys(store, settings, TKeyWrite::Close);
}

void WriteOptionSettings(SettingsStore& store, const INI_IMAGE& ini)
{
    // Only Ini comes from the caller; the rest of the record stays at its defaults.
    TAppSettings settings;
    settings.Ini = ini;
    WriteKeys(store, settings, TKeyWrite::Options);
}

void WriteDeckTitle(SettingsStore& store, int deck, const QString& fileName)
{
    TAppSettings settings;
    // Deck 0 goes to title_1; any other number goes to title_2.
    QString& title = deck == 0 ? settings.Ini.System.title_1 : settings.Ini.System.title_2;
    title = fileName;
    WriteSetting(store, settings, &title);
}

void ReadSetting(SettingsStore& store, TAppSettings& settings, const void* field)
{
    const TSettingKey* key = KeyOfField(settings, field);
    if (!key) return;
    // A key whose read consults the environment or the defaults gets empty ones here.
    const TEnvironment noEnvironment;
    const TSettingsDefaults noDefaults;
    key->read(*key, {store, noEnvironment, noDefaults}, settings);
}

void WriteSetting(SettingsStore& store, const TAppSettings& settings, const void* field)
{
    if (const TSettingKey* key = KeyOfField(settings, field)) key->write(*key, store, settings);
}

TFileTypeTicks ReadAssociations(const TEnvironment& env)
{
    return TFileAssociations(env, QString()).Read();
}
