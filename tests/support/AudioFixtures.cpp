/*
 * Generates audio fixtures by running ffmpeg and by writing a few files directly. One shared
 * directory holds tones in many formats, tagged and picture-carrying MP3s, and broken or misnamed
 * files; it is built once and guarded by a lock file and a completion marker. The Make* helpers
 * instead write a single file into the caller's folder and return an empty result when ffmpeg
 * fails, while the shared set throws through Run.
 */
#include "support/AudioFixtures.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QStringList>

#include <stdexcept>

namespace {

// Runs a program and waits up to two minutes; a start failure, timeout or nonzero exit throws with
// the command line and the merged output, so a broken codec stops fixture generation loudly.
void Run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(120000) || process.exitCode() != 0)
        throw std::runtime_error(("fixture command failed: " + program + " " + arguments.join(' ') +
                                  "\n" + QString::fromLocal8Bit(process.readAll()))
                                     .toStdString());
}

void Ffmpeg(const QStringList& arguments)
{
    // -y lets a rerun overwrite files left by an interrupted generation instead of stopping at
    // ffmpeg's overwrite prompt.
    Run(QStringLiteral("ffmpeg"),
        QStringList{"-hide_banner", "-loglevel", "error", "-y"} + arguments);
}

// Builds lavfi input arguments for a 1000 Hz sine; stereo repeats the wave with '|' as one
// expression per channel, e.g. Tone(3, 0.5) gives
// "aevalsrc=0.5*sin(2*PI*1000*t)|0.5*sin(2*PI*1000*t):s=44100:d=3".
QStringList Tone(double seconds, double amplitude, int rate = 44100, int channels = 2)
{
    const QString wave = QStringLiteral("%1*sin(2*PI*1000*t)").arg(amplitude);
    const QString expr = QStringLiteral("aevalsrc=%1:s=%2:d=%3")
                             .arg(channels == 2 ? wave + "|" + wave : wave)
                             .arg(rate)
                             .arg(seconds);
    return {"-f", "lavfi", "-i", expr};
}

// MPEG-1 Layer I, 128 kbit/s, 44100 Hz, stereo, every allocation zero: silence.
void WriteLayerOneSilence(const QString& path, double seconds)
{
    QByteArray frame(136, '\0');
    frame[0] = char(0xFF);
    frame[1] = char(0xFF);
    frame[2] = char(0x40);
    frame[3] = char(0x00);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) throw std::runtime_error("cannot write mp1 fixture");
    const int frames = int(seconds * 44100 / 384);
    for (int i = 0; i < frames; ++i) file.write(frame);
}

// Every step throws on failure, so a partly written directory never gets the completion marker
// that Dir checks.
void Generate(const QDir& dir)
{
    const auto at = [&](const char* name) { return dir.filePath(QString::fromLatin1(name)); };
    // One three-second half-scale stereo tone feeds every encoded format, so these files differ
    // only in codec and container.
    const QStringList tone = Tone(3, 0.5);
    Ffmpeg(tone + QStringList{"-c:a", "libmp3lame", "-b:a", "128k", at("tone.mp3")});
    Ffmpeg(tone + QStringList{"-c:a", "mp2", "-b:a", "192k", at("tone.mp2")});
    Ffmpeg(tone + QStringList{at("tone.wav")});
    Ffmpeg(tone + QStringList{"-c:a", "libvorbis", at("tone.ogg")});
    Ffmpeg(tone + QStringList{"-f", "aiff", at("tone.aif")});
    Ffmpeg(tone + QStringList{"-c:a", "wmav2", at("tone.wma")});
    Ffmpeg(tone + QStringList{"-c:a", "aac", at("tone.m4a")});
    Ffmpeg(tone + QStringList{"-c:a", "flac", at("tone.flac")});
    WriteLayerOneSilence(at("tone.mp1"), 3);
    Ffmpeg(Tone(1, 1.0) + QStringList{at("full.wav")});
    Ffmpeg(Tone(200, 0.25, 8000, 1) + QStringList{at("long200.wav")});
    Ffmpeg(Tone(1, 0.5) + QStringList{at("short1.wav")});
    Ffmpeg(Tone(5, 0.5) + QStringList{at("five.wav")});

    Ffmpeg({"-f", "lavfi", "-i", "color=red:s=8x8", "-frames:v", "1", at("red.png")});
    Ffmpeg({"-f", "lavfi", "-i", "color=blue:s=8x8", "-frames:v", "1", at("blue.png")});
    // Stream-copies tone.mp3 and adds the red image as an ID3v2.3 picture whose comment is set on
    // the video stream.
    Ffmpeg({"-i", at("tone.mp3"), "-i", at("red.png"), "-map", "0", "-map", "1", "-c", "copy",
            "-id3v2_version", "3", "-metadata:s:v", "comment=Band/Artist logotype",
            at("logo.mp3")});
    // Map order decides the picture streams: blue becomes v:0 with "Cover (back)" and red v:1 with
    // "Cover (front)".
    Ffmpeg({"-i",
            at("tone.mp3"),
            "-i",
            at("blue.png"),
            "-i",
            at("red.png"),
            "-map",
            "0",
            "-map",
            "1",
            "-map",
            "2",
            "-c",
            "copy",
            "-id3v2_version",
            "3",
            "-metadata:s:v:0",
            "comment=Cover (back)",
            "-metadata:s:v:1",
            "comment=Cover (front)",
            at("frontback.mp3")});

    // Opening for writing creates a zero-byte file; it closes when the temporary is destroyed.
    QFile(at("empty.mp3")).open(QIODevice::WriteOnly);
    QFile text(at("text.mp3"));
    text.open(QIODevice::WriteOnly);
    text.write("Dies ist keine Musik, nur ein Text mit der Endung mp3.\n");
    // Needs tone.mp3 from above; truncated.mp3 keeps its first third of the bytes.
    QFile whole(at("tone.mp3"));
    whole.open(QIODevice::ReadOnly);
    QFile truncated(at("truncated.mp3"));
    truncated.open(QIODevice::WriteOnly);
    truncated.write(whole.read(whole.size() / 3));
    // A Matroska video saved under an .mp3 name.
    Ffmpeg({"-f", "lavfi", "-i", "testsrc=d=1:s=32x32", "-c:v", "mpeg4", "-f", "matroska",
            at("video.mp3")});
}

}  // namespace

namespace AudioFixtures {

QString Dir()
{
    // The static initializer runs once per process; the lock file also makes concurrent test
    // processes sharing the directory wait for one generation.
    static const QString dir = [] {
        // DUOMIX_FIXTURE_DIR overrides the build's default directory.
        const QString root =
            qEnvironmentVariable("DUOMIX_FIXTURE_DIR", QStringLiteral(DUOMIX_FIXTURE_DEFAULT_DIR));
        QDir().mkpath(root);
        QLockFile lock(root + "/.lock");
        // A stale time of 0 turns off the age-based stale check, so a long generation in another
        // process is waited for rather than taken over.
        lock.setStaleLockTime(0);
        lock.lock();
        // The marker is written only after Generate returns; a run that died midway leaves no
        // marker and the next one regenerates everything.
        if (!QFile::exists(root + "/.complete-2")) {
            Generate(QDir(root));
            QFile(root + "/.complete-2").open(QIODevice::WriteOnly);
        }
        return root;
    }();
    return dir;
}

QString Path(const QString& name)
{
    return QDir(Dir()).filePath(name);
}

}  // namespace AudioFixtures

// The extension picks codec and container; any other extension adds neither, and ffmpeg chooses
// them from the file name. Returns empty on a 60 s timeout or nonzero exit, without throwing.
QString MakeToneFile(const QString& folder, const QString& fileName, double seconds,
                     const QMap<QString, QString>& tags, int frequency, int sampleRate)
{
    const QString path = QDir(folder).filePath(fileName);
    const QString ext = fileName.section(QLatin1Char('.'), -1).toLower();
    QStringList args = {"-v",
                        "error",
                        "-y",
                        "-f",
                        "lavfi",
                        "-i",
                        QString("sine=frequency=%1:sample_rate=%2:duration=%3")
                            .arg(frequency)
                            .arg(sampleRate)
                            .arg(seconds)};
    // Each tag becomes a "-metadata key=value" pair before the codec options.
    for (auto it = tags.begin(); it != tags.end(); ++it)
        args << "-metadata" << it.key() + "=" + it.value();
    if (ext == "mp3")
        args << "-c:a"
             << "libmp3lame"
             << "-id3v2_version"
             << "3"
             << "-f"
             << "mp3";
    else if (ext == "mp2" || ext == "mp1")
        args << "-c:a"
             << "mp2"
             << "-f"
             << "mp2";
    else if (ext == "wav")
        args << "-c:a"
             << "pcm_s16le"
             << "-f"
             << "wav";
    else if (ext == "ogg")
        args << "-c:a"
             << "libvorbis"
             << "-f"
             << "ogg";
    else if (ext == "aif")
        args << "-f"
             << "aiff"
             << "-write_id3v2"
             << "1";
    else if (ext == "wma")
        args << "-c:a"
             << "wmav2"
             << "-f"
             << "asf";
    else if (ext == "m4a")
        args << "-c:a"
             << "aac"
             << "-f"
             << "ipod";
    else if (ext == "flac")
        args << "-c:a"
             << "flac"
             << "-f"
             << "flac";
    args << path;
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", args);
    if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitCode() != 0) return {};
    return path;
}

// Renders any lavfi source description as a 44.1 kHz stereo 16-bit WAV.
QString MakeSourceFile(const QString& folder, const QString& fileName, const QString& source)
{
    const QString path = QDir(folder).filePath(fileName);
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", {"-v", "error", "-y", "-f", "lavfi", "-i", source, "-ac", "2", "-ar",
                            "44100", "-c:a", "pcm_s16le", path});
    if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitCode() != 0) return {};
    return path;
}

// Encodes one 0.5 s tagged seed per format, at 500, 600, 700, 800 and 900 Hz, then copies them
// round-robin into count paths.
QStringList MakeTaggedLibrary(const QString& folder, int count)
{
    const QStringList formats = {"mp3", "ogg", "m4a", "flac", "wav"};
    const QString seeds = QDir(folder).filePath(".seeds");
    QDir().mkpath(seeds);
    QStringList seedFiles;
    for (const QString& format : formats) {
        const QString seed = MakeToneFile(seeds, "seed." + format, 0.5,
                                          {{"title", "Titel"},
                                           {"artist", "Interpret"},
                                           {"album", "Album"},
                                           {"genre", "Pop"},
                                           {"date", "1999"},
                                           {"track", "3"}},
                                          500 + 100 * int(seedFiles.size()));
        if (seed.isEmpty()) return {};
        seedFiles << seed;
    }
    QStringList paths;
    paths.reserve(count);
    for (int i = 0; i < count; ++i) {
        // Twenty titles per album and 200 per artist: i = 437 gives "Interpret 2/Album 21/00437
        // Titel.m4a".
        const QString dir =
            QString("%1/Interpret %2/Album %3").arg(folder).arg(i / 200).arg(i / 20);
        // Album boundaries fall on multiples of 20 and artist ones on multiples of 200, so
        // creating the folder at each album's first title covers both.
        if (i % 20 == 0) QDir().mkpath(dir);
        const QString path = QString("%1/%2 Titel.%3")
                                 .arg(dir)
                                 .arg(i, 5, 10, QLatin1Char('0'))
                                 .arg(formats[i % formats.size()]);
        // QFile::copy does not overwrite, so a folder that already holds these names returns an
        // empty list.
        if (!QFile::copy(seedFiles[i % seedFiles.size()], path)) return {};
        paths << path;
    }
    QDir(seeds).removeRecursively();
    return paths;
}

QString MakeMusicFile(const QString& folder, const QString& fileName, double seconds)
{
    const QString path = QDir(folder).filePath(fileName);
    // An existing file is returned as it is, whatever its length, so `seconds` only applies on
    // first creation.
    if (QFile::exists(path)) return path;
    // Each channel mixes two different sines with noise, so the result is neither a pure tone nor
    // the same on both sides.
    const QString expr = QStringLiteral(
                             "aevalsrc=0.2*sin(2*PI*220*t)+0.2*sin(2*PI*1330*t)+0.1*random(0)|0.2*"
                             "sin(2*PI*330*t)+0.2*sin(2*PI*2500*t)"
                             "+0.1*random(1):s=44100:d=%1")
                             .arg(seconds);
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", {"-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i", expr,
                            "-c:a", "libmp3lame", "-b:a", "192k", path});
    if (!ffmpeg.waitForFinished(120000) || ffmpeg.exitCode() != 0) return {};
    return path;
}
