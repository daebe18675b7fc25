// A layout file (.dml) as the window loads it, then saved again as the window would.
#include "FuzzFiles.h"
#include "core/workspace/TLayoutFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = FuzzFile("layout.dml", data, size);
    (void)TLayoutFile::IsValid(path);
    TLayoutValues values;
    values.columnLayout.resize(12);
    if (TLayoutFile::Read(path, values)) (void)TLayoutFile::Save(path + ".saved", values);
    return 0;
}
