/*
 * Checks that LibraryChatter::Route sends FFmpeg's, ALSA's and JACK's messages into Qt's log as
 * debug lines in the duomix.audio category, with nothing written to the process's stderr. Listen
 * runs a block with a capturing Qt handler installed and stderr pointed at a temporary file, then
 * puts both back. The library functions are looked up at run time; ALSA and JACK checks are
 * skipped when their symbols are absent. A thread marked with MarkAudioThread must have its
 * messages dropped altogether.
 */
#include "core/audio/LibraryChatter.h"
#include "core/base/Logging.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <dlfcn.h>
#include <unistd.h>
#include <cstdio>
#include <thread>

namespace {

// Filled by Capture during a Listen and cleared when the next Listen starts.
QStringList captured;

// Writes one line per message as "debug" or "other", then the category, then the text, so tests
// can match level, category and text as a single string.
void Capture(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    captured << QStringLiteral("%1 %2 %3")
                    .arg(type == QtDebugMsg ? "debug" : "other",
                         QString::fromLatin1(context.category), text);
}

// What the libraries write to the process's stderr while `run` runs, and what reaches Qt's log.
struct Listen {
    QString rawStderr;
    template <typename Run>
    explicit Listen(Run run)
    {
        captured.clear();
        const QtMessageHandler previous = qInstallMessageHandler(Capture);
        // Flushes first so output still in the buffer from before does not land in the temporary
        // file.
        std::fflush(stderr);
        FILE* sink = std::tmpfile();
        // Keeps a copy of the real stderr so it can be put back after run.
        const int saved = ::dup(STDERR_FILENO);
        ::dup2(::fileno(sink), STDERR_FILENO);
        run();
        std::fflush(stderr);
        ::dup2(saved, STDERR_FILENO);
        ::close(saved);
        std::rewind(sink);
        char buffer[4096];
        // Reads at most 4096 bytes, which is enough to tell that something was written.
        const size_t n = std::fread(buffer, 1, sizeof buffer, sink);
        rawStderr = QString::fromLocal8Bit(buffer, qsizetype(n));
        std::fclose(sink);
        qInstallMessageHandler(previous);
    }
};

// The libraries' own entry points, found as the handlers are found: already loaded by PortAudio
// and FFmpeg, so the test needs no build dependency either.
using AvLog = void (*)(void*, int, const char*, ...);
using AlsaPcmOpen = int (*)(void** pcm, const char* name, int stream, int mode);
using JackClientOpen = void* (*)(const char* name, int options, int* status, ...);
using JackClientClose = int (*)(void* client);
// The libraries' own values for an error-level log and for not starting a JACK server, declared
// here because their headers are not included.
constexpr int kAvLogError = 16;
constexpr int kJackNoStartServer = 1;

template <typename Function>
Function Find(const char* name)
{
    // RTLD_DEFAULT searches the objects already loaded; a symbol not found gives a null pointer.
    return reinterpret_cast<Function>(dlsym(RTLD_DEFAULT, name));
}

bool Heard(const QString& line)
{
    // filter matches substrings, so the text must appear in exactly one captured line.
    return captured.filter(line).size() == 1;
}

TEST(LibraryChatter, LibraryMessagesReachTheAudioCategoryAtDebugLevelAndNotTheTerminal)
{
    LibraryChatter::Route();
    const auto avLog = Find<AvLog>("av_log");
    ASSERT_TRUE(avLog);
    const auto pcmOpen = Find<AlsaPcmOpen>("snd_pcm_open");
    const auto jackOpen = Find<JackClientOpen>("jack_client_open");
    const auto jackClose = Find<JackClientClose>("jack_client_close");
    // If a JACK server runs, opening a client succeeds without complaint, so a JACK message is
    // expected only when it did not.
    bool jackServerRuns = false;

    const Listen heard([&] {
        avLog(nullptr, kAvLogError, "damaged frame %d\n", 7);
        // Opening devices that do not exist makes the libraries complain as when probing.
        if (pcmOpen) {
            void* pcm = nullptr;
            EXPECT_NE(pcmOpen(&pcm, "duomix_no_such_pcm", 0, 0), 0);
        }
        if (jackOpen && jackClose) {
            int status = 0;
            if (void* client = jackOpen("duomix-test", kJackNoStartServer, &status)) {
                jackServerRuns = true;
                jackClose(client);
            }
        }
    });
    // Joined once so each failure below can print every captured line.
    const std::string all = captured.join('\n').toStdString();
    EXPECT_EQ(heard.rawStderr, QString()) << "nothing goes to the terminal unasked";
    EXPECT_TRUE(Heard("debug duomix.audio FFmpeg: damaged frame 7")) << all;
    if (pcmOpen) {
        EXPECT_FALSE(captured.filter("debug duomix.audio ALSA: ").isEmpty()) << all;
        EXPECT_EQ(captured.filter("Unknown PCM duomix_no_such_pcm").size(), 1) << all;
    }
    if (jackOpen && !jackServerRuns) {
        EXPECT_FALSE(captured.filter("debug duomix.audio JACK: ").isEmpty()) << all;
    }
    // Whatever the libraries said, every line must have reached the audio category at debug level.
    for (const QString& line : captured)
        EXPECT_TRUE(line.startsWith("debug duomix.audio ")) << line.toStdString();
}

TEST(LibraryChatter, AnAudioCallbackThreadDropsThem)
{
    LibraryChatter::Route();
    const auto avLog = Find<AvLog>("av_log");
    ASSERT_TRUE(avLog);
    const Listen heard([&] {
        std::thread callback([&] {
            // Marked before logging, so the av_log call below comes from a thread flagged as an
            // audio callback.
            LibraryChatter::MarkAudioThread();
            avLog(nullptr, kAvLogError, "from the callback\n");
        });
        callback.join();
    });
    EXPECT_TRUE(captured.isEmpty());
    EXPECT_EQ(heard.rawStderr, QString());
}

}  // namespace
