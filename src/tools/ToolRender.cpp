/*
 * Renders a saved playlist into a WAV or FLAC file without a window. It checks the arguments and
 * the output path, then reads the program's settings without writing them back. It loads the
 * database and playlists from the settings' paths or from --data and collects the playlist's
 * titles. TMixRender mixes them with the chosen fade time and passes the frames to
 * AudioFileWriter, while a TerminalBar shows progress and Ctrl+C can cancel. Each failure after
 * the writer is opened calls Discard, and the summary reports the length, the titles started and
 * the speed against real time.
 */
#include "ToolRender.h"
#include "ToolTerminal.h"

#include "core/audio/AudioFileWriter.h"
#include "core/base/Clock.h"
#include "core/base/Environment.h"
#include "core/base/FileGuard.h"
#include "core/base/SettingsStore.h"
#include "core/decks/TMixRender.h"
#include "core/musicdb/DMMusicDB.h"
#include "core/musicdb/DMPlayList.h"
#include "core/settings/AppSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include <cmath>

namespace {

int Usage()
{
    Err() << "Aufruf: duomix-tool render PLAYLISTE AUSGABE.wav|AUSGABE.flac [--data DATENORDNER] "
             "[--fade SEKUNDEN] [--titles ANZAHL]\n";
    return 2;
}

int Refuse(const QString& text)
{
    // Flushed at once, as the caller returns the exit code right after.
    Err() << text << "\n";
    Err().flush();
    return 2;
}

QString TimeText(double seconds)
{
    // Truncates to whole seconds and never wraps into hours: 3725.9 s gives 62:05.
    const auto whole = int64_t(seconds);
    return QStringLiteral("%1:%2")
        .arg(whole / 60, 2, 10, QLatin1Char('0'))
        .arg(whole % 60, 2, 10, QLatin1Char('0'));
}

// The playlist as named; a group path may be written with "/" as well as "\".
DMPlayList* FindNamed(const DMMusicDB& db, QString name)
{
    // Tried as written first, then with every '/' turned into '\', so "Rock/Live" also finds the
    // group path "Rock\Live"; the replacement works on the copy held in name.
    if (DMPlayList* playlist = db.FindPlaylist(name)) return playlist;
    return db.FindPlaylist(name.replace(QLatin1Char('/'), QLatin1Char('\\')));
}

}  // namespace

int RenderCommand(const QStringList& args)
{
    const TEnvironment env = TEnvironment::FromProcess();
    QStringList positional;
    QString data;
    // Empty unless --fade is given; only then does it override the fade time from the settings.
    std::optional<int> fadeTenths;
    // -1 means no limit.
    int titleLimit = -1;
    for (int i = 0; i < args.size(); ++i) {
        const bool hasValue = i + 1 < args.size();
        if (args[i] == QLatin1String("--data") && hasValue) {
            data = args[++i];
        } else if (args[i] == QLatin1String("--fade") && hasValue) {
            bool ok = false;
            // A comma is accepted as decimal separator: "2,5" reads as 2.5 and becomes 25 tenths,
            // and values outside 0 to 60 seconds are refused.
            const double seconds =
                QString(args[++i]).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
            if (!ok || seconds < 0 || seconds > 60)
                return Refuse(QStringLiteral("Ungültige Überblendzeit: ") + args[i] +
                              QStringLiteral(" (0 bis 60 Sekunden)"));
            fadeTenths = int(std::lround(seconds * 10));
        } else if (args[i] == QLatin1String("--titles") && hasValue) {
            bool ok = false;
            titleLimit = args[++i].toInt(&ok);
            // toInt rejects fractions and text, and 0 or negatives are refused as well.
            if (!ok || titleLimit < 1)
                return Refuse(QStringLiteral("Ungültige Titelanzahl: ") + args[i]);
        } else if (!args[i].startsWith(QLatin1String("--"))) {
            positional << args[i];
        } else {
            return Usage();
        }
    }
    if (positional.size() != 2) return Usage();
    const QString playlistName = positional[0];
    // Made absolute so the folder check and every message use the full path.
    const QString output = QFileInfo(positional[1]).absoluteFilePath();
    const std::optional<AudioFileWriter::Format> format = AudioFileWriter::FormatOf(output);
    if (!format)
        return Refuse(QStringLiteral("Die Ausgabedatei muss auf .wav oder .flac enden: ") + output);
    // The output folder must already exist; it is not created here.
    if (!QFileInfo(QFileInfo(output).absolutePath()).isDir())
        return Refuse(QStringLiteral("Ausgabeordner nicht gefunden: ") +
                      QFileInfo(output).absolutePath());

    // The settings as the program reads them; this run writes nothing back.
    SettingsStore store;
    store.OpenForReading(env.SettingsFile());
    TAppSettings settings;
    ReadSettings(store, env, TSettingsDefaults::Designed(), settings);
    // Applied after the settings are read, so the command-line fade wins for this run only.
    if (fadeTenths) settings.Controls.FadeTime = *fadeTenths;

    PrintingQuestions questions;
    TerminalProgress progress;
    TerminalWait wait;
    NoPump pump;
    SteadyClock clock;
    DMMusicDB db(TMusicDBServices{&questions, &progress, &pump, &clock});
    // Without --data the paths come from the settings, so the render reads the same files the
    // program uses.
    db.DatabasePath = data.isEmpty() ? settings.Ini.File.MusicDB
                                     : QDir(data).filePath(QStringLiteral("DM_DB.dmd"));
    db.PlaylistPath = data.isEmpty() ? settings.Ini.File.Playlist
                                     : QDir(data).filePath(QStringLiteral("DM_PL.dmp"));
    db.Load(nullptr, false);
    db.LoadPlaylists(nullptr, false);
    if (FileGuard::IsUnreadable(db.DatabasePath) || FileGuard::IsUnreadable(db.PlaylistPath)) {
        for (const FileGuard::Unreadable& file : FileGuard::UnreadableFiles())
            Err() << FileGuard::MessageText(file) << "\n";
        return 2;
    }
    const DMPlayList* playlist = FindNamed(db, playlistName);
    if (!playlist)
        return Refuse(QStringLiteral("Playliste nicht gefunden: ") + playlistName +
                      QStringLiteral(" (in ") + db.PlaylistPath + QStringLiteral(")"));
    TTitleList titles;
    for (const DMPlayList::Entry& entry : playlist->Entries) {
        // The limit counts collected titles, not entries: with --titles 3, entries lacking a title
        // are passed over and do not use up the limit.
        if (titleLimit >= 0 && int(titles.size()) >= titleLimit) break;
        if (entry.title) titles.push_back(entry.title);
    }
    // Also reached when no entry of the playlist holds a title.
    if (titles.empty()) return Refuse(QStringLiteral("Die Playliste ist leer: ") + playlistName);

    AudioFileWriter writer;
    // Opened before any mixing, so an unwritable output is refused before the work starts.
    if (!writer.Open(output, *format))
        return Refuse(QStringLiteral("Ausgabedatei nicht schreibbar: ") + output +
                      QStringLiteral(" (") + writer.Error() + QStringLiteral(")"));

    TMixRender render({questions, wait, progress, db}, settings);
    // The same estimate feeds the header line and the bar's maximum.
    const double expected = render.ExpectedSeconds(titles);
    QTextStream(stdout) << "Playliste \"" << playlist->Name() << "\": " << titles.size()
                        << " Titel, Überblendzeit " << settings.Controls.FadeTime / 10.0
                        << " s, etwa " << TimeText(expected) << "\n"
                        << Qt::flush;
    TerminalBar bar(QStringLiteral("Mische"));
    const int count = int(titles.size());
    // The value handed back is interruptSeen, which becomes true once Ctrl+C is pressed during the
    // run.
    render.OnProgress = [&](double seconds, int started) {
        // The maximum grows with the position when the mix runs longer than estimated, so the
        // position never exceeds it.
        bar.Show(int64_t(seconds), int64_t(std::max(expected, seconds)),
                 TimeText(seconds) + QStringLiteral(" / ") + TimeText(expected) +
                     QStringLiteral(", Titel %1 von %2").arg(started).arg(count));
        return interruptSeen.load();
    };
    TMixRenderResult result;
    {
        const InterruptCatcher catcher;
        // Each block of frames goes straight to the writer, and the writer's result is returned to
        // the renderer.
        result = render.Run(
            titles, [&writer](const float* frames, int n) { return writer.Write(frames, n); });
    }
    // Ends the bar's line before any message follows on standard output.
    bar.Finish();
    switch (result.end) {
        case TMixRenderResult::End::Cancelled:
            // The frames written so far are discarded, and the message below reports that no file
            // was written.
            writer.Discard();
            QTextStream(stdout) << "Abgebrochen, keine Datei geschrieben.\n";
            return 1;
        case TMixRenderResult::End::NothingPlayable:
            writer.Discard();
            return Refuse(
                QStringLiteral("Kein Titel der Playliste ließ sich spielen "
                               "(fehlen die Dateien?)"));
        case TMixRenderResult::End::WriteFailed:
            writer.Discard();
            return Refuse(QStringLiteral("Schreiben fehlgeschlagen: ") + output +
                          QStringLiteral(" (") + writer.Error() + QStringLiteral(")"));
        case TMixRenderResult::End::Done:
            break;
    }
    // Only a Done result reaches Finish, and a failure there is reported like any other write
    // failure.
    if (!writer.Finish())
        return Refuse(QStringLiteral("Schreiben fehlgeschlagen: ") + output + QStringLiteral(" (") +
                      writer.Error() + QStringLiteral(")"));
    // Frames are counted at 44100 per second: 2646000 frames give 60 s, shown as 01:00.
    const double seconds = double(result.frames) / 44100.0;
    QTextStream(stdout) << "Geschrieben: " << output << " (" << TimeText(seconds) << ", "
                        << result.started << " von " << count << " Titeln, "
                        << QString::number(seconds / std::max(result.renderSeconds, 1e-3), 'f', 0)
                        << "-fache Echtzeit)\n";
    return 0;
}
