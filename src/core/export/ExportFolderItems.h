#pragma once

#include "TExportJob.h"
#include "core/views/TFolderTree.h"

#include <vector>

// The folder list of a selection in the navigator's folder tree: every selected node and all
// nodes below it that hold titles, each named by its path from the selected node's parent, so
// the selected folder itself appears in the target.
std::vector<TExportFolderItem> ExportFolderItems(
    const std::vector<const TFolderTree::Node*>& selected);
