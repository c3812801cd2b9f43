#include "common_libraries/NLS/tests/catalogue_builder.h"

#include <filesystem>
#include <stdexcept>

#include "common_libraries/NLS/tests/test_data.h"
#include "common_libraries/paths/paths.h"

std::string gencatSource(const std::map<int, std::string> &texts) {
  std::string source = "$quote \"\n$set 1\n";
  for (const auto &[n, text] : texts) source += std::to_string(n) + " \"" + cEscaped(text) + "\"\n";
  return source;
}

std::string buildCatalogue(const testsupport::TempRoot &root, const std::string &language,
                           const std::map<int, std::string> &texts) {
  const std::string source = root.write("/tmp/" + language + ".msg", gencatSource(texts));
  const std::string catalogue = paths::install_path("/etc/catalogs/" + language + "/Quorlin.cat");
  std::filesystem::create_directories(std::filesystem::path(catalogue).parent_path());
  // The texts are UTF-8, which gencat reads by the locale: not the caller's.
  const testsupport::RunResult made =
      testsupport::run({GENCAT, catalogue, source}, {}, {"LC_ALL=C.UTF-8"});
  if (made.status != 0) throw std::runtime_error("gencat failed: " + made.err);
  return catalogue;
}
