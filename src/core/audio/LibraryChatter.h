#pragma once
// Threads: libraries call the handlers from any thread; audio callback threads drop them.

// The audio libraries' own console messages (FFmpeg, ALSA's device probing, JACK's "cannot
// connect to server") go through their log callbacks to the lcAudio() category at debug level,
// never to the raw stdout/stderr. Nothing redirects the process's standard streams, so sanitizer
// reports stay visible. ALSA and JACK are found at run time (dlsym among the libraries PortAudio
// brought in), so neither is a build dependency.
namespace LibraryChatter {

// Installs the handlers once; later calls do nothing.
void Route();

// Audio callback thread: messages raised on this thread are dropped, since an audio callback
// never logs, allocates or locks. Cheap enough for the start of every callback.
void MarkAudioThread();

// FFmpeg messages above this level are dropped before they are formatted: AV_LOG_WARNING, or
// AV_LOG_DEBUG while the environment variable DUOMIX_AUDIO_DEBUG is set.
int FfmpegLevel();

}  // namespace LibraryChatter
