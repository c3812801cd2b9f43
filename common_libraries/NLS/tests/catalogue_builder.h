// Message catalogues for the tests, built with gencat inside a TempRoot.
#pragma once

#include <map>
#include <string>

#include "tests/support/temp_root.h"

// Writes the gencat source of the texts (message n of set 1 for each entry).
std::string gencatSource(const std::map<int, std::string> &texts);

// Builds the catalogue of the language where the programs look for it, and
// returns its path.
std::string buildCatalogue(const testsupport::TempRoot &root, const std::string &language,
                           const std::map<int, std::string> &texts);
