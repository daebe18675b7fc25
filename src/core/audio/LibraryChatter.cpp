/*
 * Installs log callbacks for FFmpeg, ALSA and JACK that trim each message and send it to lcAudio
 * as one debug line. Messages raised on threads marked as audio threads are dropped. Route
 * installs the handlers once; the ALSA and JACK setters are looked up among the loaded libraries
 * and skipped when absent. MarkAudioThread sets a per-thread flag that every handler checks first.
 */
#include "LibraryChatter.h"

#include "core/base/Logging.h"

extern "C" {
#include <libavutil/log.h>
}

#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {

// Per thread, so marking one callback thread leaves messages from other threads logged.
thread_local bool onAudioThread = false;

// A library's message as one line of the lcAudio category.
void Log(const char* source, const char* text)
{
    size_t n = std::strlen(text);
    while (n > 0 && (text[n - 1] == '\n' || text[n - 1] == '\r' || text[n - 1] == ' ')) --n;
    if (n == 0) return;
    qCDebug(lcAudio, "%s: %.*s", source, int(n), text);
}

void FfmpegHandler(void* context, int level, const char* format, va_list args)
{
    if (onAudioThread || level > LibraryChatter::FfmpegLevel()) return;
    if (!lcAudio().isDebugEnabled()) return;
    // Kept across calls on each thread, so FFmpeg can tell whether a line continues an unfinished
    // one and leave out its prefix.
    thread_local int printPrefix = 1;
    char line[1024];
    av_log_format_line2(context, level, format, args, line, int(sizeof line), &printPrefix);
    Log("FFmpeg", line);
}

// ALSA's snd_lib_error_handler_t.
void AlsaHandler(const char* file, int line, const char* function, int error, const char* format,
                 ...)
{
    if (onAudioThread || !lcAudio().isDebugEnabled()) return;
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    char message[1280];
    // ALSA reports errors as negative codes, so the absolute value is what strerror expects.
    if (error != 0)
        std::snprintf(message, sizeof message, "%s:%d:(%s) %s: %s", file, line, function, text,
                      std::strerror(std::abs(error)));
    else
        std::snprintf(message, sizeof message, "%s:%d:(%s) %s", file, line, function, text);
    Log("ALSA", message);
}

void JackHandler(const char* text)
{
    if (onAudioThread || !text) return;
    Log("JACK", text);
}

template <typename Function>
Function Find(const char* name)
{
    // RTLD_DEFAULT searches the libraries already loaded; when the symbol is absent the result is
    // null, and Route then installs nothing for it.
    return reinterpret_cast<Function>(dlsym(RTLD_DEFAULT, name));
}

}  // namespace

namespace LibraryChatter {

int FfmpegLevel()
{
    // Read once, on the first call; a later change to the environment has no effect.
    static const int level = std::getenv("DUOMIX_AUDIO_DEBUG") ? AV_LOG_DEBUG : AV_LOG_WARNING;
    return level;
}

void Route()
{
    static std::once_flag once;
    std::call_once(once, [] {
        av_log_set_level(FfmpegLevel());
        av_log_set_callback(&FfmpegHandler);
        using AlsaHandlerType = void (*)(const char*, int, const char*, int, const char*, ...);
        if (const auto set = Find<int (*)(AlsaHandlerType)>("snd_lib_error_set_handler"))
            set(&AlsaHandler);
        using JackHandlerType = void (*)(const char*);
        if (const auto set = Find<void (*)(JackHandlerType)>("jack_set_error_function"))
            set(&JackHandler);
        if (const auto set = Find<void (*)(JackHandlerType)>("jack_set_info_function"))
            set(&JackHandler);
    });
}

void MarkAudioThread()
{
    onAudioThread = true;
}

}  // namespace LibraryChatter
