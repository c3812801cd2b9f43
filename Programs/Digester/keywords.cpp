/*
 * Turns a bare word of a description into its token code by a linear search through a constant
 * table. The lexer calls the lookup for each run of word characters that starts with a letter, and
 * passes over a word that is not found without giving the parser a token.
 */
#include <cstring>

#include "Programs/Digester/description_lexer.h"

namespace {

// Two words may share a token: "label" and "title" both give TITLE, so the parser cannot tell them
// apart.
struct Keyword {
  const char *word;
  int token;
};

// Searched first to last; the first equal word wins.
constexpr Keyword keyword_table[] = {
    {"desc", DESC},
    {"help", HELP},
    {"label", TITLE},
    {"title", TITLE},
    {"init_modes", INIT_MODES},
    {"init_sequence", INIT_SEQUENCE},
    {"banner_init_sequence", BANNER_INIT_SEQUENCE},
    {"item", ITEM},
    {"menus", MENUS},
    {"option", OPTION},
    {"value", VALUE},
    {"p_code", P_CODE},
    {"option_type", OPTION_TYPE},
    {"list", LIST_KW},
    {"string", STRING_KW},
    {"tag", TAG},
    {"number", NUMBER_KW},
    {"prompt", PROMPT},
    {"max_length", MAX_LENGTH},
    {"valid_type", VALID_TYPE},
    {"exclude_chars_set", EXCLUDE_CHARS_SET},
    {"include_chars_set", INCLUDE_CHARS_SET},
    {"default", DEFAULT_KW},
    {"default_string", DEFAULT_STRING},
    {"default_item", DEFAULT_ITEM},
    {"default_value", DEFAULT_VALUE},
    {"validation_function", VALIDATION_FUNCTION},
    {"min", MIN},
    {"max", MAX},
    {"number_type", NUMBER_TYPE},
    {"next_ptr", NEXT_PTR},
    {"decimal", DECIMAL},
    {"pdd_file", PDD_FILE},
    {"ddd_file", DDD_FILE},
    {"sub_menu", SUB_MENU},
    {"sub_string", SUB_STRING},
    {"sub_number", SUB_NUMBER},
    {"sub_list", SUB_LIST},
    {"pdd_block", PDD_BLOCK},
    {"ddd_block", DDD_BLOCK},
    {"transport", TRANSPORT},
    {"end_string", END_STRING},
    {"special_char1", SPECIAL_CHAR1},
    {"special_char2", SPECIAL_CHAR2},
    {"special_char3", SPECIAL_CHAR3},
    {"special_string1", SPECIAL_STRING1},
    {"special_string2", SPECIAL_STRING2},
    {"special_string3", SPECIAL_STRING3},
};
// Adding or removing a word means changing this count too, or the build stops.
static_assert(sizeof keyword_table / sizeof keyword_table[0] == 48);

}  // namespace

int keyword(const char *word) {
  // The comparison is exact, including case: "Title" is not found.
  for (const Keyword &k : keyword_table)
    if (strcmp(k.word, word) == 0) return k.token;
  // The lexer reads 0 as no keyword, so no token in the table may have that code.
  return 0;
}
