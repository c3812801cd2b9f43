#include "Programs/Digester/description_lexer.h"

#include <cctype>
#include <climits>
#include <cstdlib>

TokenValue yylval;
int lineno = 0;
int error_total = 0;
int warning_total = 0;
const int max_errors = 2;
const int max_warnings = 5;

#ifdef QUORLIN_TEST_SEAMS
void (*description_exit_hook)(int status) = nullptr;
#endif

namespace {

// The lexer's fatal limits end the run.
[[noreturn]] void end_run(int status) {
  fflush(stdout);
#ifdef QUORLIN_TEST_SEAMS
  if (description_exit_hook) description_exit_hook(status);
#endif
  exit(status);
}

// The input with a push-back buffer: finding the longest quoted text reads
// to the end of the line, and what lies after the closing quote is read
// again.
FILE *input = stdin;
std::string pending;
bool ended = false;  // a NUL byte was read

// The text of the last token, for the reports.
std::string token_text;
// Characters read for the token being scanned.
int scanned = 0;

// Counts one character of the token being scanned; past the limit the run
// ends.
void count_char() {
  if (++scanned > kTokenLimit) {
    printf("Input string too long, limit %d\n", kTokenLimit);
    end_run(1);
  }
}

// The next character; EOF at the end of the input and from a NUL byte on.
int next_char() {
  int c;
  if (!pending.empty()) {
    c = static_cast<unsigned char>(pending.front());
    pending.erase(0, 1);
  } else {
    if (ended) return EOF;
    // One thread reads the input: no lock per character.
    c = getc_unlocked(input);
    if (c == EOF) return EOF;
  }
  count_char();
  if (c == '\0') {
    ended = true;
    return EOF;
  }
  return c;
}

// Gives back characters read ahead; they count again when read again.
void unread(const std::string &text) { pending.insert(0, text); }

void unread(int c) {
  if (c != EOF) unread(std::string(1, static_cast<char>(c)));
}

bool word_char(int c) { return isalnum(c) || c == '_' || c == '-'; }
bool is_letter(int c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool is_digit(int c) { return c >= '0' && c <= '9'; }

// After the opening quote: the whole quoted text up to the last quote of
// the line. Returns false, with nothing consumed, when the line holds no
// closing quote.
bool quoted_text(std::string &text) {
  std::string line;
  int c;
  while ((c = next_char()) != EOF && c != '\n') line.push_back(static_cast<char>(c));
  std::string line_end = c == '\n' ? "\n" : "";
  size_t close = line.rfind('"');
  if (close == std::string::npos) {
    unread(line + line_end);
    return false;
  }
  text = line.substr(0, close);
  unread(line.substr(close + 1) + line_end);
  return true;
}

}  // namespace

void set_description_input(FILE *stream) {
  input = stream;
  pending.clear();
  ended = false;
}

bool description_input_at_end() {
  if (!pending.empty()) return false;
  if (ended) return true;
  int c = getc(input);
  if (c == EOF) return true;
  ungetc(c, input);
  return false;
}

int yylex() {
  for (;;) {
    scanned = 0;
    int c = next_char();
    if (c == EOF) {
      token_text.clear();
      return END_OF_INPUT;
    }
    token_text.assign(1, static_cast<char>(c));
    if (c == ' ' || c == '\t') {
      while ((c = next_char()) == ' ' || c == '\t') {
      }
      unread(c);
      continue;
    }
    if (c == '\n') {
      lineno++;
      continue;
    }
    if (c == '#') {
      while ((c = next_char()) != EOF && c != '\n') {
      }
      unread(c);
      continue;
    }
    if (c == '"') {
      std::string text;
      if (!quoted_text(text)) return '"';
      token_text = '"' + text + '"';
      if (text.empty()) {
        yyerror("Blank strings not allowed", 0);
        return -1;
      }
      yylval.text = text;
      return STRING;
    }
    if (is_letter(c)) {
      std::string word(1, static_cast<char>(c));
      while (word_char(c = next_char())) word.push_back(static_cast<char>(c));
      unread(c);
      token_text = word;
      if (int k = keyword(word.c_str())) {
        yylval.number = k;
        return k;
      }
      continue;
    }
    if (is_digit(c)) {
      std::string digits(1, static_cast<char>(c));
      while (is_digit(c = next_char())) digits.push_back(static_cast<char>(c));
      unread(c);
      token_text = digits;
      long long value = 0;
      for (char d : digits) {
        value = value * 10 + (d - '0');
        if (value > INT_MAX) break;
      }
      if (value > INT_MAX) {
        yyerror("Number too large", -1);
        return -1;
      }
      yylval.number = static_cast<int>(value);
      return NUMBER;
    }
    yylval.number = c;
    return c;
  }
}

void yyerror(const char *message, int kind) {
  if (error_total > max_errors) {
    fputs("\n\nToo many errors - I am out of here !! \n\n", stderr);
    end_run(1);
  }
  if (warning_total > max_warnings) {
    fputs("\n\nToo many warnings - I am out of here !! \n\n", stderr);
    end_run(1);
  }
  if (kind == -1)
    error_total++;
  else
    warning_total++;
  fprintf(stderr, " \n%d: %s at '%s'\n\n", lineno, message, token_text.c_str());
}

#ifdef QUORLIN_TEST_SEAMS
void reset_description_lexer() {
  lineno = error_total = warning_total = 0;
  pending.clear();
  ended = false;
  token_text.clear();
}
#endif
