/*
 * Feeds short in-memory texts to yylex and compares the tokens, counters and messages that come
 * out. The lexer's state is global (input stream, yylval, lineno and the two totals), so the Lexer
 * wrapper sets the input and zeroes the counters, and one wrapper should be in use at a time. Most
 * tests collect tokens through lex(); the others call yylex step by step to look at the state
 * between tokens. Cases that end the process run as death tests in a child process.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Programs/Digester/description_lexer.h"

namespace {

struct Token {
  int code;
  std::string text;  // a STRING's text, else empty
  int number = 0;    // a NUMBER's value
  bool operator==(const Token &) const = default;
};

// gtest prints both sides of a failed comparison through this operator.
std::ostream &operator<<(std::ostream &out, const Token &t) {
  return out << "{" << t.code << ", \"" << t.text << "\", " << t.number << "}";
}

// The lexer over one text, with its counters as at the start of a run.
class Lexer {
 public:
  explicit Lexer(const std::string &text) : text_(text) {
    // The stream reads text_'s own buffer, so text_ must stay unchanged while it is open. The size
    // is passed explicitly, which lets a NUL inside the text reach the lexer.
    stream_ = fmemopen(text_.data(), text_.size(), "r");
    set_description_input(stream_);
    // These globals keep their values from the test before, so each run has to start them at zero.
    lineno = error_total = warning_total = 0;
  }
  ~Lexer() { fclose(stream_); }

  // Every token up to the end (or up to a -1, which is kept).
  std::vector<Token> tokens() {
    std::vector<Token> out;
    for (;;) {
      int code = yylex();
      if (code == END_OF_INPUT) break;
      Token t{code, "", 0};
      // yylval is shared by all tokens, so its content is taken before the next yylex call. Other
      // tokens keep the empty text and 0, and the comparison covers all three fields.
      if (code == STRING) t.text = yylval.text;
      if (code == NUMBER) t.number = yylval.number;
      out.push_back(t);
      // The -1 is stored before the loop stops, so a test can tell a refused text from a normal
      // end.
      if (code < 0) break;
    }
    return out;
  }

 private:
  std::string text_;
  FILE *stream_;
};

// The temporary Lexer is gone when this returns, but the global totals keep their values until the
// next Lexer is made.
std::vector<Token> lex(const std::string &text) { return Lexer(text).tokens(); }

Token str(const std::string &s) { return {STRING, s, 0}; }
Token num(int n) { return {NUMBER, "", n}; }
Token key(int k) { return {k, "", 0}; }

TEST(DescriptionLexer, CutsTextIntoTokens) {
  struct Case {
    std::string input;
    std::vector<Token> tokens;
  };
  // Further rules in these cases: "-5" is the character '-' followed by 5, so numbers carry no
  // sign; a '#' between quotes belongs to the text; "a-b_c9" is one unknown word and vanishes
  // whole; "007" has the value 7.
  const Case cases[] = {
      // One quoted text per line: it runs to the last quote of the line.
      {"title \"A\" prompt \"B\"\n", {key(TITLE), str("A\" prompt \"B")}},
      {"label \"x\"\n", {key(TITLE), str("x")}},
      // Case matters and unknown words vanish.
      {"Title \"x\" bogus_word 12\n", {str("x"), num(12)}},
      {"-5", {key('-'), num(5)}},
      // A carriage return is a character token of its own.
      {"help \"h\"\r\n", {key(HELP), str("h"), key('\r')}},
      {"# title \"x\"\n{ }", {key('{'), key('}')}},
      {"value \"#x\" # trailing\n", {key(VALUE), str("#x")}},
      // A comment with a quote after a quoted text joins the text.
      {"desc \"d\" # say \"hi\"\n", {key(DESC), str("d\" # say \"hi")}},
      // A lone quote is a character token; the rest of its line is read on.
      {"\" menus\n", {key('"'), key(MENUS)}},
      {"sub_list\"a\"{", {key(SUB_LIST), str("a"), key('{')}},
      {"pdd_file\tddd_file", {key(PDD_FILE), key(DDD_FILE)}},
      {"p_code \"x\"\nnext_ptr", {key(P_CODE), str("x"), key(NEXT_PTR)}},
      // A NUL byte ends the input.
      {std::string("menus\0list", 10), {key(MENUS)}},
      {"item option tag default", {key(ITEM), key(OPTION), key(TAG), key(DEFAULT_KW)}},
      {"a-b_c9 \"v\"", {str("v")}},
      {"007", {num(7)}},
  };
  for (const Case &c : cases) EXPECT_EQ(lex(c.input), c.tokens) << c.input;
}

TEST(DescriptionLexer, KnowsEveryKeyword) {
  // The codes are written as numbers, not by token name, so that renumbering a token fails here.
  // label and title share 281, which makes them the same word to a parser.
  const std::pair<const char *, int> words[] = {
      {"desc", 280},
      {"help", 266},
      {"label", 281},
      {"title", 281},
      {"init_modes", 265},
      {"init_sequence", 264},
      {"banner_init_sequence", 290},
      {"item", 277},
      {"menus", 263},
      {"option", 276},
      {"value", 272},
      {"p_code", 282},
      {"option_type", 288},
      {"list", 285},
      {"string", 286},
      {"tag", 258},
      {"number", 287},
      {"prompt", 291},
      {"max_length", 292},
      {"valid_type", 262},
      {"exclude_chars_set", 293},
      {"include_chars_set", 294},
      {"default", 296},
      {"default_string", 279},
      {"default_item", 297},
      {"default_value", 289},
      {"validation_function", 298},
      {"min", 269},
      {"max", 270},
      {"number_type", 275},
      {"next_ptr", 283},
      {"decimal", 271},
      {"pdd_file", 267},
      {"ddd_file", 268},
      {"sub_menu", 300},
      {"sub_string", 301},
      {"sub_number", 302},
      {"sub_list", 303},
      {"pdd_block", 273},
      {"ddd_block", 274},
      {"transport", 284},
      {"end_string", 304},
      {"special_char1", 305},
      {"special_char2", 306},
      {"special_char3", 307},
      {"special_string1", 308},
      {"special_string2", 309},
      {"special_string3", 310},
  };
  for (const auto &[word, code] : words) EXPECT_EQ(keyword(word), code) << word;
  // 0 means no keyword. The whole word must match, case included: "titles" does not count as
  // "title".
  EXPECT_EQ(keyword("Title"), 0);
  EXPECT_EQ(keyword("titles"), 0);
}

TEST(DescriptionLexer, CountsLinesFromZero) {
  Lexer lexer("menus\n\n# comment\n\"x\"\n");
  EXPECT_EQ(yylex(), MENUS);
  EXPECT_EQ(lineno, 0);
  EXPECT_EQ(yylex(), STRING);
  // Three newlines stand before the quoted text, hence 3; the newline behind it is not yet counted
  // when the STRING is returned.
  EXPECT_EQ(lineno, 3);
  testing::internal::CaptureStderr();
  // The message uses lineno as it stands and shows the last token as written, quotes included.
  yyerror("syntax error", -1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), " \n3: syntax error at '\"x\"'\n\n");
}

TEST(DescriptionLexer, WarnsOfABlankTextAndEndsTheParse) {
  Lexer lexer("title \"\"\nhelp");
  EXPECT_EQ(yylex(), TITLE);
  testing::internal::CaptureStderr();
  // A blank text gives -1 like an error but counts as a warning, as the two totals below show.
  EXPECT_EQ(yylex(), -1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            " \n0: Blank strings not allowed at '\"\"'\n\n");
  EXPECT_EQ(warning_total, 1);
  EXPECT_EQ(error_total, 0);
  // The next parse goes on behind the blank text.
  EXPECT_EQ(yylex(), HELP);
}

TEST(DescriptionLexer, EmptyQuotesBeforeAnotherTextAreNoBlankText) {
  // The text runs from the first quote to the last on the line, so the leading pair of quotes is
  // not taken alone: what lies between is a quote, a blank, a quote and x.
  EXPECT_EQ(lex("\"\" \"x\"\n"), std::vector<Token>{str("\" \"x")});
}

TEST(DescriptionLexer, RefusesANumberBeyondThirtyTwoBits) {
  // 2147483647 is the largest signed 32-bit value; one more gives -1, and tokens() stops there, so
  // menus does not appear in the second result.
  EXPECT_EQ(lex("2147483647"), std::vector<Token>{num(2147483647)});
  testing::internal::CaptureStderr();
  EXPECT_EQ(lex("2147483648 menus"), std::vector<Token>{key(-1)});
  EXPECT_EQ(testing::internal::GetCapturedStderr(), " \n0: Number too large at '2147483648'\n\n");
  EXPECT_EQ(error_total, 1);
}

TEST(DescriptionLexer, KnowsTheEndOfItsInput) {
  Lexer lexer("menus ");
  EXPECT_FALSE(description_input_at_end());
  EXPECT_EQ(yylex(), MENUS);
  // The blank behind menus is still unread, so the end is reported only once yylex has returned
  // END_OF_INPUT.
  EXPECT_FALSE(description_input_at_end());
  EXPECT_EQ(yylex(), END_OF_INPUT);
  EXPECT_TRUE(description_input_at_end());
}

// The scan of a quoted text counts from its opening quote to the end of its
// line, newline included.
std::string quoted_line(size_t inner) { return "\"" + std::string(inner, 'x') + "\"\n"; }

TEST(DescriptionLexer, TakesATokenOfTheLongestAllowedScan) {
  // 1021 inner characters, two quotes and the newline make a scan of 1024, the longest that
  // passes. For a plain word the longest is 1023 letters.
  std::vector<Token> tokens = lex(quoted_line(1021));
  ASSERT_EQ(tokens.size(), 1u);
  EXPECT_EQ(tokens[0].text.size(), 1021u);
  EXPECT_EQ(lex(std::string(1023, 'a') + " menus"), std::vector<Token>{key(MENUS)});
}

TEST(DescriptionLexerDeathTest, EndsTheRunOnALongerScan) {
  // One character more than in the test above: a scan of 1025 for the quoted line, 1024 letters
  // for the word. The empty pattern accepts whatever is written to stderr.
  EXPECT_EXIT(lex(quoted_line(1022)), testing::ExitedWithCode(1), "");
  EXPECT_EXIT(lex(std::string(1024, 'a') + " menus"), testing::ExitedWithCode(1), "");
}

TEST(DescriptionLexerDeathTest, EndsTheRunAfterThreeErrorsOrSixWarnings) {
  // An argument of -1 makes yyerror count an error, 0 a warning. Four calls are made but only
  // three messages may appear before the closing notice.
  auto errors = [] {
    Lexer lexer("x");
    for (int i = 0; i < 4; i++) yyerror("syntax error", -1);
  };
  // The anchors make the pattern cover all of stderr, so an extra message fails. No token has been
  // read yet, so the text between the quotes is left open.
  EXPECT_EXIT(
      errors(), testing::ExitedWithCode(1),
      "^( \n0: syntax error at '[^']*'\n\n){3}\n\nToo many errors - I am out of here !! \n\n$");
  auto warnings = [] {
    Lexer lexer("x");
    for (int i = 0; i < 7; i++) yyerror("Blank strings not allowed", 0);
  };
  EXPECT_EXIT(
      warnings(), testing::ExitedWithCode(1),
      "^( \n0: Blank strings not allowed at '[^']*'\n\n){6}\n\nToo many warnings - I am out of "
      "here !! \n\n$");
  // Warnings alone may reach six, but after three errors a single warning must not keep the run
  // alive, and the notice must speak of errors.
  auto mixed = [] {
    Lexer lexer("x");
    for (int i = 0; i < 3; i++) yyerror("syntax error", -1);
    yyerror("Blank strings not allowed", 0);
  };
  EXPECT_EXIT(mixed(), testing::ExitedWithCode(1), "Too many errors");
}

}  // namespace
