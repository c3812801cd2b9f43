/*
 * Builds a real catalogue file for a test: the texts become gencat source, the source is written
 * under the temporary root, and gencat compiles it to the path the catalogue code opens.
 */
#include "common_libraries/NLS/tests/catalogue_builder.h"

#include <filesystem>
#include <stdexcept>
#include <vector>

#include "common_libraries/NLS/catalogue/catalogue_source.h"
#include "common_libraries/paths/paths.h"

namespace {

std::string sourceOf(const std::map<int, std::string> &texts) {
  std::vector<nls::SourceMessage> messages;
  // The map iterates in ascending order, which gencat requires of the numbers in a set.
  for (const auto &[n, text] : texts) messages.push_back({n, "", text});
  return nls::gencatSource(messages);
}

}  // namespace

std::string buildCatalogue(const testsupport::TempRoot &root, const std::string &language,
                           const std::map<int, std::string> &texts) {
  const std::string source = root.write("/tmp/" + language + ".msg", sourceOf(texts));
  const std::string catalogue = paths::install_path("/etc/catalogs/" + language + "/Quorlin.cat");
  std::filesystem::create_directories(std::filesystem::path(catalogue).parent_path());
  // The texts are UTF-8, which gencat reads by the locale: not the caller's.
  const testsupport::RunResult made =
      testsupport::run({GENCAT, catalogue, source}, {}, {"LC_ALL=C.UTF-8"});
  // Throwing stops a test from going on without its catalogue.
  if (made.status != 0) throw std::runtime_error("gencat failed: " + made.err);
  return catalogue;
}
