// Message catalogues for the tests, built with gencat inside a TempRoot.
#pragma once

#include <map>
#include <string>

#include "tests/support/temp_root.h"

// Builds the catalogue of the language where the programs look for it (text n
// as message n of set 1), and returns its path.
std::string buildCatalogue(const testsupport::TempRoot &root, const std::string &language,
                           const std::map<int, std::string> &texts);
