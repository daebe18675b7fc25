// Menu.ini as the window reads it before it shows, then saved again. A count in it must not
// make the read go beyond the entries the file holds.
#include "FuzzFiles.h"
#include "core/workspace/TMenuFile.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = FuzzFile("Menu.ini", data, size);
    const auto state = TMenuFile::Load(path);
    if (!state) return 0;
    if (state->quickAccess.size() > qsizetype(size)) std::abort();
    (void)TMenuFile::Save(path + ".saved", *state);
    return 0;
}
