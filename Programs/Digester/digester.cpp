// Digester: compiles a text printer or device description into a binary
// description file and records its description in the description list.
//
//   Digester -f infile [-o outname]     writes outname.b (infile.b without -o)
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "description_grammar.h"
#include "description_lexer.h"
#include "nls.h"
#include "utilities.h"

namespace {

// The longest output name.
constexpr size_t kMaxOutputName = 254;

enum : int {
  MSG_USAGE = 138,
  MSG_CANNOT_OPEN = 139,
  MSG_CHECKING_SYNTAX = 143,
  MSG_ABORTED = 144,
  MSG_COMPLETE = 145,
  MSG_NO_INPUT = 147,
  MSG_UPDATING_LIST = 157,
};

char *usage;

[[noreturn]] void usage_error() {
  fputs(usage, stderr);
  exit(1);
}

}  // namespace

int main(int argc, char **argv) {
  openNLSMessageCatalogue(1);
  usage = NLSText(MSG_USAGE, argv[0]);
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
    NLSfprintf(stderr, MSG_NO_INPUT, argv[0]);
    usage_error();
  }
  file_name = output ? output : input;
  if (file_name.size() > kMaxOutputName) usage_error();
  std::unique_ptr<FILE, decltype(&fclose)> in(fopen(input, "r"), &fclose);
  if (!in) {
    NLSfprintf(stderr, MSG_CANNOT_OPEN, argv[0], input);
    usage_error();
  }
  set_description_input(in.get());

  // After a syntax error the next parse starts behind the token at fault,
  // until the input ends or the lexer's report limits end the run.
  bool syntax_errors = false;
  while (!description_input_at_end()) {
    NLSfprintf(stderr, MSG_CHECKING_SYNTAX);
    int result = yyparse();
    if (result == -1) {
      NLSfprintf(stderr, MSG_ABORTED);
      exit(255);
    }
    if (result == 1) syntax_errors = true;
  }
  if (syntax_errors) {
    NLSfprintf(stderr, MSG_ABORTED);
    exit(1);
  }
  NLSfprintf(stderr, MSG_UPDATING_LIST);
  addPrinterDescriptionToFile(input, file_name.c_str());
  NLSfprintf(stderr, MSG_COMPLETE);
  FRee(usage);
  return 0;
}
