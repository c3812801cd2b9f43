/*
 * Builds the private copy of the command line by testing each argument after the program name
 * against a table of option names and replacing the abbreviations. All texts are stored before any
 * pointer into them is taken.
 */
#include "Programs/quorlin/motif/toolkit_arguments.h"

#include <array>
#include <string_view>

namespace {

// The options the X toolkit reads from every command line.
constexpr std::array<std::string_view, 24> kToolkitOptions = {
    "+rv",
    "+synchronous",
    "-background",
    "-bd",
    "-bg",
    "-bordercolor",
    "-borderwidth",
    "-bw",
    "-display",
    "-fg",
    "-fn",
    "-font",
    "-foreground",
    "-geometry",
    "-iconic",
    "-name",
    "-reverse",
    "-rv",
    "-selectionTimeout",
    "-synchronous",
    "-title",
    "-xnllanguage",
    "-xrm",
    "-xtsessionID",
};

// What a masked argument becomes: no option of the toolkit begins with it.
constexpr const char *kMasked = "-dev";

}  // namespace

bool ToolkitArguments::abbreviatesToolkitOption(const std::string &argument) {
  bool abbreviates = false;
  for (std::string_view option : kToolkitOptions) {
    // A full name ends the search at once; a prefix does not, since a later entry could still
    // match in full.
    if (option == argument) return false;
    // The length test lets a lone "-" or "+" and an empty argument through; "-d" is a prefix of
    // "-display" and gets masked.
    if (argument.size() > 1 && option.starts_with(argument)) abbreviates = true;
  }
  return abbreviates;
}

ToolkitArguments::ToolkitArguments(int argc, char **argv) : argc_(argc) {
  texts_.reserve(argc);
  for (int i = 0; i < argc; ++i) {
    const std::string argument = argv[i] ? argv[i] : "";
    texts_.push_back(i > 0 && abbreviatesToolkitOption(argument) ? kMasked : argument);
  }
  // Pointers are taken only now, because a string that moved while texts_ was filled would leave
  // its pointer dangling.
  for (std::string &text : texts_) vector_.push_back(text.data());
  vector_.push_back(nullptr);
}
