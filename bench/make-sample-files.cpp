// Writes DM_DB.dmd and DM_PL.dmp of a generated catalogue into a folder, for duomix-tool and
// for trying the program on a large collection: make-sample-files FOLDER [TITLES] [PLAYLISTS]
#include "SampleLibrary.h"

#include "core/base/TTextFile.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: make-sample-files FOLDER [TITLES] [PLAYLISTS]\n");
        return 2;
    }
    const QDir folder(args[1]);
    QDir().mkpath(folder.path());
    const int titles = args.size() > 2 ? args[2].toInt() : 100000;
    const int playlists = args.size() > 3 ? args[3].toInt() : 200;
    DMMusicDB db;
    db.DatabasePath = folder.filePath("DM_DB.dmd");
    FillSample(db, titles);
    if (!db.Save()) return 1;
    return TTextFile(SamplePlaylists(db, playlists, 50)).Write(folder.filePath("DM_PL.dmp")) ? 0
                                                                                             : 1;
}
