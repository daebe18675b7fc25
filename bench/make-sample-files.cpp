// Writes DM_DB.dmd and DM_PL.dmp of a generated catalogue into a folder, for duomix-tool and
// for trying the program on a large collection: make-sample-files FOLDER [TITLES] [PLAYLISTS]
#include "SampleLibrary.h"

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
    QDir().mkpath(args[1]);
    const int titles = args.size() > 2 ? args[2].toInt() : 100000;
    const int playlists = args.size() > 3 ? args[3].toInt() : 200;
    return WriteSampleFiles(args[1], titles, playlists) ? 0 : 1;
}
