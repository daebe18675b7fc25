#pragma once

// While alive, the audio libraries' console messages (ALSA and JACK probing) go nowhere, unless
// the environment variable DUOMIX_AUDIO_DEBUG is set. UI thread only.
class LibraryChatter {
public:
    LibraryChatter();
    ~LibraryChatter();
    LibraryChatter(const LibraryChatter&) = delete;
    LibraryChatter& operator=(const LibraryChatter&) = delete;

private:
    int savedOut_ = -1;
    int savedErr_ = -1;
};
