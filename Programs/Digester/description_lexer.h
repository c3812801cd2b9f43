// The lexer of the text descriptions and the reporting routine of the
// compiler. Its state is process-wide and lasts the whole run: the line
// counter and the report counters are never reset, so that a parse started
// again after a syntax error goes on where the last one stopped.
#pragma once

#include <cstdio>
#include <string>

#include "Programs/Digester/description_tokens.h"

// The value of the token yylex last returned: the text of a STRING, the
// number of a NUMBER.
struct TokenValue {
  std::string text;
  int number = 0;
};
extern TokenValue yylval;

// Complete lines read before the current token: the first line is line 0.
extern int lineno;
extern int error_total;
extern int warning_total;
extern const int max_errors;    // 2: the fourth error report ends the run
extern const int max_warnings;  // 5: the seventh warning report ends the run

// The longest run of input one token may need.
inline constexpr int kTokenLimit = 1024;

// Makes stream the lexer's input (the lexer does not close it) and forgets
// what was read ahead of the old one.
void set_description_input(FILE *stream);
// True when nothing is left to parse: the end of the input or a NUL byte.
bool description_input_at_end();

// The next token's code; its value is left in yylval. -1 after a blank
// quoted text or a number too large: the current parse sees the end there.
int yylex();

// The keyword token of word, or 0.
int keyword(const char *word);

// One report on standard error: kind -1 is an error, any other a warning.
// Past the limits the run ends with status 1 instead.
void yyerror(const char *message, int kind);

#ifdef QUORLIN_TEST_SEAMS
// A harness that runs many inputs in one process (a fuzzer) ends a run by
// throwing from here instead of exiting; a hook that returns still exits.
extern void (*description_exit_hook)(int status);
// The counters and the read-ahead as at the start of a run.
void reset_description_lexer();
#endif
