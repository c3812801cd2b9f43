// Digester: compiles a text printer or device description into a binary
// description file and records its description in the description list.
//
//   Digester -f infile [-o outname]     writes outname.b (infile.b without -o)
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "Programs/Digester/compile_description.h"
#include "Programs/Digester/description_grammar.h"
#include "common_libraries/NLS/message_numbers.h"
#include "common_libraries/NLS/nls.h"
#include "datamodel/descriptions.h"

namespace {

// The longest output name.
constexpr size_t kMaxOutputName = 254;

char *usage;

[[noreturn]] void usage_error() {
  fputs(usage, stderr);
  exit(1);
}

}  // namespace

int main(int argc, char **argv) {
  openNLSMessageCatalogue(1);
  usage = NLSText(msg::DIGUsage_138, argv[0]);
  const char *input = nullptr;
  const char *output = nullptr;
  for (int c; (c = getopt(argc, argv, "f:o:")) != -1;) {
    if (c == 'f')
      input = optarg;
    else if (c == 'o')
      output = optarg;
    else
      usage_error();
  }
  if (argc == 1) usage_error();
  if (!input) {
    NLSfprintf(stderr, msg::DIG_error_no_input_filename_147, argv[0]);
    usage_error();
  }
  file_name = output ? output : input;
  if (file_name.size() > kMaxOutputName) usage_error();
  const int status = compileDescription(argv[0], input);
  if (status == kCannotOpen) usage_error();
  if (status != 0) exit(status);
  NLSfprintf(stderr, msg::DIG_updating_desc_157);
  addPrinterDescriptionToFile(input, file_name.c_str());
  NLSfprintf(stderr, msg::DIG_compilation_complete_145);
  FRee(usage);
  return 0;
}
