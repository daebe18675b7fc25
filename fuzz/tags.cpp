// The tag reader over hostile audio files; the first byte picks the file type.
#include "FuzzFiles.h"
#include "core/titles/TPlayerTitle.h"
#include "core/titles/TitleTagReader.h"
#include "core/titles/TitleValues.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    static const char* kNames[] = {"f.mp3", "f.flac", "f.ogg", "f.m4a", "f.wav", "f.wma", "f.aiff"};
    const QString path = FuzzFile(kNames[data[0] % 7], data + 1, size - 1);
    TPlayerTitle title;
    ReadTitleTags(title, path);
    // Whatever the tags hold, the TAG line keeps eight fields.
    const QString tag = TagValue(title);
    if (TSplitValue(tag).Count() != 8) std::abort();
    return 0;
}
