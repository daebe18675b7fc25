// settings.ini as the program reads it at start, then written at close as the program would. A
// count in it (the DSP presets) must not make the read or the close build or erase more than the
// file holds.
#include "FuzzFiles.h"
#include "core/settings/AppSettings.h"

#include <QDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir dir;
    TEnvironment env;
    env.xdgDataHome = dir.filePath("data");
    env.xdgConfigHome = dir.filePath("config");
    env.home = dir.filePath("home");
    env.executableDir = dir.filePath("bin");
    const QString path = env.SettingsFile();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(reinterpret_cast<const char*>(data), qint64(size));
    file.close();
    SettingsStore store(path);
    TAppSettings settings;
    ReadSettings(store, env, TSettingsDefaults::Designed(), settings);
    if (settings.Controls.DspPresets.size() > 1000) std::abort();
    WriteSettingsAtClose(store, settings);
    return 0;
}
