// The grammar of the text descriptions: one printer description (PDD) or
// device description (DDD) per parse, built into nodes, checked, and
// written as a binary description file.
#pragma once

#include <string>

// The output name; the binary file is file_name + ".b".
extern std::string file_name;

// Parses one description from the lexer's input, checks it and writes it.
// 0 when it was written and nothing follows it, 1 after a syntax error
// (the token at fault is consumed; a new parse starts after it), -1 when a
// check or the writer failed. The tables of blocks read so far outlive a
// syntax error, as the lexer's line and report counters do.
int yyparse();

// a | b: folds the numbers of a valid_type.
int bit_wise_OR(int a, int b);

#ifdef QUORLIN_TEST_SEAMS
// Frees the tables of blocks, as at the start of a run.
void reset_description_tables();
#endif
