#pragma once

#include <QStringList>

// duomix-tool import FOLDER [--data DIR] [--types mp3,ogg,...] [--playlist]: the folder import
// without a window. Exit 0 done (also when nothing was new), 1 cancelled, 2 refused or failed
// (also when a write of the database or playlist file failed).
int ImportCommand(const QStringList& args);
