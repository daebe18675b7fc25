#pragma once
// Threads: any; Raise* act on the thread that calls them, the log notes are shared (atomics).

#include <atomic>

// The engine's own threads ask for more of the processor than ordinary work, so a busy machine
// (a compiler on every core) does not starve them: the output's thread runs real-time, the decode
// threads with a raised share. Where the system does not allow it, they play on as they are and
// the log says so once.
namespace ThreadPriority {

enum class Kind { Output, Decoder };

// Real-time (first-in first-out) scheduling for the calling thread; false when the system refuses
// it. System calls only, no lock, allocation or log: the audio callback may call it.
bool RaiseToRealtime();
// A raised share (nice -10) for the calling thread; false when the system refuses it.
bool RaiseShare();

// Says in the log, once per kind, what the system refused and what that means. Not on the audio
// callback.
class RefusalLog {
public:
    // True when this call wrote the note.
    bool Report(Kind kind);

private:
    std::atomic<bool> output_{false};
    std::atomic<bool> decoder_{false};
};
// The program's one note per kind.
RefusalLog& Refusals();

}  // namespace ThreadPriority
