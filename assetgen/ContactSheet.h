#pragma once
// Overview pictures for looking at the art: every picture under the roots in a labelled grid,
// and the hair pictures by kind, state and grade, tinted with sample dye colours.

#include "engine/core/DataError.h"

#include <string>
#include <vector>

namespace assetgen {

bool makeContactSheets(const std::vector<std::string>& roots, const std::string& sheetPath,
                       const std::string& hairSheetPath, quorvel::DataError& error);

}  // namespace assetgen
