#include "Programs/Digester/compile_description.h"

#include <cstdio>
#include <memory>

#include "Programs/Digester/description_grammar.h"
#include "Programs/Digester/description_lexer.h"
#include "common_libraries/NLS/nls.h"

namespace {

enum : int {
  MSG_CANNOT_OPEN = 139,
  MSG_CHECKING_SYNTAX = 143,
  MSG_ABORTED = 144,
};

}  // namespace

int compileDescription(const char *program, const char *input) {
  std::unique_ptr<FILE, decltype(&fclose)> in(fopen(input, "r"), &fclose);
  if (!in) {
    NLSfprintf(stderr, MSG_CANNOT_OPEN, program, input);
    return kCannotOpen;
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
      return 255;
    }
    if (result == 1) syntax_errors = true;
  }
  if (syntax_errors) {
    NLSfprintf(stderr, MSG_ABORTED);
    return 1;
  }
  return 0;
}
