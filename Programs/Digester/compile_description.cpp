#include "Programs/Digester/compile_description.h"

#include <cstdio>
#include <memory>

#include "Programs/Digester/description_grammar.h"
#include "Programs/Digester/description_lexer.h"
#include "common_libraries/NLS/message_numbers.h"
#include "common_libraries/NLS/nls.h"

int compileDescription(const char *program, const char *input) {
  std::unique_ptr<FILE, decltype(&fclose)> in(fopen(input, "r"), &fclose);
  if (!in) {
    NLSfprintf(stderr, msg::DIG_can_not_open_139, program, input);
    return kCannotOpen;
  }
  set_description_input(in.get());

  // After a syntax error the next parse starts behind the token at fault,
  // until the input ends or the lexer's report limits end the run.
  bool syntax_errors = false;
  while (!description_input_at_end()) {
    NLSfprintf(stderr, msg::DIG_checking_syntax_143);
    int result = yyparse();
    if (result == -1) {
      NLSfprintf(stderr, msg::DIG_compilation_aborted_144);
      return 255;
    }
    if (result == 1) syntax_errors = true;
  }
  if (syntax_errors) {
    NLSfprintf(stderr, msg::DIG_compilation_aborted_144);
    return 1;
  }
  return 0;
}
