/*
 * Maps ribbon command object names to key texts through one table built on first use; KeyOf scans
 * it in order and returns the first match.
 */
#include "TRibbonKeys.h"

#include <cstring>

const std::vector<TRibbonKey>& TRibbonKeys::Keys()
{
    // The Ctrl+Alt letters are what remote controls send.
    static const std::vector<TRibbonKey> keys = {
        {"MuteBtn", "Ctrl+M"},
        {"PrevTitle_Btn", "Ctrl+Alt+Z"},
        {"Stop_Btn", "Ctrl+Alt+S"},
        {"PauseBtn", "Ctrl+Alt+P"},
        {"Play_Btn", "Ctrl+Alt+X"},
        {"NextTitle_Btn", "Ctrl+Alt+N"},
        {"FadeNextTitleLargeBtn", "Ctrl+Alt+F"},
        {"WriteMode_Btn", "Ctrl+E"},
        {"dxEditPictures", "Ctrl+P"},
    };
    return keys;
}

// command must not be null, since strcmp reads it directly.
const char* TRibbonKeys::KeyOf(const char* command)
{
    for (const TRibbonKey& key : Keys()) {
        if (std::strcmp(key.command, command) == 0) return key.key;
    }
    return nullptr;
}
