#pragma once

#include <vector>

// The keys of the ribbon's commands: each fires the same command as its button, from anywhere
// in the window. Keys in Qt's portable text ("Ctrl+Alt+Z").
struct TRibbonKey {
    const char* command;  // the command's object name
    const char* key;
};

class TRibbonKeys {
public:
    static const std::vector<TRibbonKey>& Keys();
    // The key of a command, or null when it has none.
    static const char* KeyOf(const char* command);
};
