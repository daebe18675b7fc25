// The database loader, then a full save that must load again to the same titles.
#include "FuzzFiles.h"
#include "core/musicdb/DMMusicDB.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    DMMusicDB db;
    db.DatabasePath = FuzzFile("DM_DB.dmd", data, size);
    TLoadReport report;
    db.Load(&report, false);
    const int count = db.Count();
    if (!db.Save()) return 0;
    DMMusicDB again;
    again.DatabasePath = db.DatabasePath;
    again.Load(nullptr, false);
    if (again.Count() != count) std::abort();  // a full save loses no title
    return 0;
}
