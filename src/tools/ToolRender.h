#pragma once

#include <QStringList>

// duomix-tool render PLAYLIST OUT.wav|OUT.flac [--data DIR] [--fade S] [--titles N]: a saved
// playlist through the twin decks into a file. Exit 0 written, 1 cancelled, 2 refused or failed.
int RenderCommand(const QStringList& args);
