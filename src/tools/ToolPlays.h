#pragma once

#include <QStringList>

// duomix-tool plays FROM TO [--data DIR] [--out FILE]: the play log of the days FROM..TO
// (JJJJ-MM-TT or TT.MM.JJJJ) as one CSV, to the file or to standard output. Exit 0 written,
// 1 written but lines or files were unreadable, 2 refused or failed.
int PlaysCommand(const QStringList& args);
