#include "AudioFixtures.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>

#include <stdexcept>

namespace {

// Runs a program to completion and throws with its output if it fails. Failure here means it did
// not start, ran longer than 120000 ms (two minutes), or exited with a nonzero code.
void Run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    // Merging stderr into stdout lets readAll put the tool's error text into the exception
    // message.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(120000) || process.exitCode() != 0)
        throw std::runtime_error(("fixture command failed: " + program + " " + arguments.join(' ') +
                                  "\n" + QString::fromLocal8Bit(process.readAll()))
                                     .toStdString());
}

void Ffmpeg(const QStringList& arguments)
{
    // Adds options that hide the banner and keep only error messages. The -y option lets ffmpeg
    // overwrite an output left by an earlier, interrupted generation.
    Run(QStringLiteral("ffmpeg"),
        QStringList{"-hide_banner", "-loglevel", "error", "-y"} + arguments);
}

// Returns the input half of an ffmpeg command: an aevalsrc source producing a 1 kHz sine. Callers
// append the codec options and the output path. For Tone(3, 0.5) the source is
// 0.5*sin(2*PI*1000*t)|0.5*sin(2*PI*1000*t):s=44100:d=3, with one expression per channel joined by
// '|'. Any channel count other than 2 gets a single expression.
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
    // Every frame written is this same buffer: the four header bytes set below, then zeros.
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

// Order matters here. logo.mp3, frontback.mp3 and truncated.mp3 are made from tone.mp3 and the PNG
// files, so those must exist first. An ffmpeg failure throws and leaves the later files unmade.
void Generate(const QDir& dir)
{
    const auto at = [&](const char* name) { return dir.filePath(QString::fromLatin1(name)); };
    const QStringList tone = Tone(3, 0.5);
    Ffmpeg(tone + QStringList{"-c:a", "libmp3lame", "-b:a", "128k", at("tone.mp3")});
    Ffmpeg(tone + QStringList{"-c:a", "mp2", "-b:a", "192k", at("tone.mp2")});
    Ffmpeg(tone + QStringList{at("tone.wav")});
    Ffmpeg(tone + QStringList{"-c:a", "libvorbis", at("tone.ogg")});
    Ffmpeg(tone + QStringList{"-f", "aiff", at("tone.aif")});
    Ffmpeg(tone + QStringList{"-c:a", "wmav2", at("tone.wma")});
    Ffmpeg(tone + QStringList{"-c:a", "aac", at("tone.m4a")});
    WriteLayerOneSilence(at("tone.mp1"), 3);
    Ffmpeg(Tone(1, 1.0) + QStringList{at("full.wav")});
    Ffmpeg(Tone(200, 0.25, 8000, 1) + QStringList{at("long200.wav")});
    Ffmpeg(Tone(1, 0.5) + QStringList{at("short1.wav")});
    Ffmpeg(Tone(5, 0.5) + QStringList{at("five.wav")});

    Ffmpeg({"-f", "lavfi", "-i", "color=red:s=8x8", "-frames:v", "1", at("red.png")});
    Ffmpeg({"-f", "lavfi", "-i", "color=blue:s=8x8", "-frames:v", "1", at("blue.png")});
    // The -map options keep both the audio stream and the picture stream. With -c copy both are
    // carried over unchanged, so the audio is that of tone.mp3. The comment is set on the picture
    // stream.
    Ffmpeg({"-i", at("tone.mp3"), "-i", at("red.png"), "-map", "0", "-map", "1", "-c", "copy",
            "-id3v2_version", "3", "-metadata:s:v", "comment=Band/Artist logotype",
            at("logo.mp3")});
    // Two pictures are attached: picture stream 0 is the blue image and picture stream 1 the red
    // one, each with its own comment.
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

    // Opening with WriteOnly truncates the file, and the temporary closes at once, leaving a
    // 0-byte file.
    QFile(at("empty.mp3")).open(QIODevice::WriteOnly);
    QFile text(at("text.mp3"));
    text.open(QIODevice::WriteOnly);
    text.write("Dies ist keine Musik, nur ein Text mit der Endung mp3.\n");
    QFile whole(at("tone.mp3"));
    whole.open(QIODevice::ReadOnly);
    QFile truncated(at("truncated.mp3"));
    truncated.open(QIODevice::WriteOnly);
    // Keeps only the first size / 3 bytes of tone.mp3, cut at whatever byte that lands on.
    truncated.write(whole.read(whole.size() / 3));
    // Forcing the matroska format gives a file with one video stream and no audio, despite the
    // .mp3 name.
    Ffmpeg({"-f", "lavfi", "-i", "testsrc=d=1:s=32x32", "-c:v", "mpeg4", "-f", "matroska",
            at("video.mp3")});
}

}  // namespace

namespace AudioFixtures {

QString Dir()
{
    // The lambda runs once per process, because a static local is initialised on first call and
    // C++ makes that thread-safe. If Generate throws, the static stays uninitialised and the next
    // call tries again.
    static const QString dir = [] {
        // An environment variable can move the folder; otherwise it sits in the working directory.
        const QString root =
            qEnvironmentVariable("DUOMIX_FIXTURE_DIR", QDir::current().filePath("audio-fixtures"));
        QDir().mkpath(root);
        // The lock serialises the test processes that share the folder. A second process blocks in
        // lock() until the first has finished and released the lock, which happens when the
        // QLockFile is destroyed at the end of the lambda.
        QLockFile lock(root + "/.lock");
        // With a stale time of 0, a held lock is never taken over as stale, so a long generation
        // cannot be cut short by another process.
        lock.setStaleLockTime(0);
        lock.lock();
        if (!QFile::exists(root + "/.complete")) {
            Generate(QDir(root));
            // The marker is written only after Generate returns. A run that threw leaves no
            // marker, so the next process regenerates everything.
            QFile(root + "/.complete").open(QIODevice::WriteOnly);
        }
        return root;
    }();
    return dir;
}

QString Path(const QString& name)
{
    // Nothing checks that the file exists; tests also ask for names that were never generated.
    return QDir(Dir()).filePath(name);
}

}  // namespace AudioFixtures
