/*
 * Evaluates arithmetic text by recursive descent with one token of lookahead. The constructor
 * reads the first token, and each grammar method starts on the first token of its part and leaves
 * token_ on the first one after it. Precedence comes from the nesting: expression calls term, term
 * calls factor, and factor calls back for parentheses. Faults travel as exceptions to parse, which
 * turns them into a message and an empty result.
 */
#include "Programs/filter_common/code_expression.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "datamodel/program_options.h"

namespace {

// Deeper nesting than this ends the parse as a parser stack that cannot
// grow would.
constexpr int kMaxDepth = 1000;

struct SyntaxError {};
struct StackOverflow {};

class ExpressionParser {
 public:
  explicit ExpressionParser(const std::string &text) : text_(text) { next(); }

  std::optional<std::string> parse() {
    try {
      double value = expression();
      if (token_ == kEnd) return format(value);
      fputs("syntax error\n", stderr);
      // A token of the language that cannot continue the expression leaves
      // its value standing; a character the language does not know does not.
      if (!known(token_)) return std::nullopt;
      return format(value);
    } catch (const SyntaxError &) {
      fputs("syntax error\n", stderr);
    } catch (const StackOverflow &) {
      fputs("yacc stack overflow\n", stderr);
    }
    return std::nullopt;
  }

 private:
  static constexpr int kEnd = 0;
  // Above 255, so these never collide with a character's own code used as its token.
  static constexpr int kNumber = 256;
  static constexpr int kName = 257;

  // A reference, so the parser must not outlive the text it was given.
  const std::string &text_;
  size_t at_ = 0;
  int token_ = kEnd;
  double value_ = 0;  // of a number or name token
  int depth_ = 0;

  static std::string format(double value) {
    char buffer[64];
    snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
  }

  static bool known(int token) {
    return token == kNumber || token == kName || token == '+' || token == '-' || token == '*' ||
           token == '/' || token == '(' || token == ')';
  }
  static bool digit(char c) { return c >= '0' && c <= '9'; }
  static bool letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

  void next() {
    while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t')) at_++;
    if (at_ >= text_.size() || text_[at_] == '}') {
      token_ = kEnd;
      return;
    }
    char c = text_[at_];
    bool fraction = c == '.' && at_ + 1 < text_.size() && digit(text_[at_ + 1]);
    if (digit(c) || fraction) {
      size_t start = at_;
      while (at_ < text_.size() && digit(text_[at_])) at_++;
      if (at_ + 1 < text_.size() && text_[at_] == '.' && digit(text_[at_ + 1])) {
        at_++;
        while (at_ < text_.size() && digit(text_[at_])) at_++;
      }
      // Only the scanned digits reach strtod, so "1e3" is the number 1 followed by the name e3,
      // not 1000.
      value_ = strtod(text_.substr(start, at_ - start).c_str(), nullptr);
      token_ = kNumber;
      return;
    }
    if (letter(c)) {
      size_t start = at_;
      while (at_ < text_.size() && (letter(text_[at_]) || digit(text_[at_]) || text_[at_] == '_'))
        at_++;
      value_ = atoi(option_value(text_.substr(start, at_ - start).c_str()));
      token_ = kName;
      return;
    }
    at_++;
    token_ = static_cast<unsigned char>(c);
  }

  double expression() {
    double value = term();
    // Looping here keeps the operators left-associative: 7-2-1 is (7-2)-1 = 4.
    while (token_ == '+' || token_ == '-') {
      int op = token_;
      next();
      double right = term();
      value = op == '+' ? value + right : value - right;
    }
    return value;
  }

  double term() {
    double value = factor();
    while (token_ == '*' || token_ == '/') {
      int op = token_;
      next();
      double right = factor();
      if (op == '*') {
        value *= right;
      } else if (right == 0) {
        fputs("divide by zero\n", stderr);
      } else {
        value /= right;
      }
    }
    return value;
  }

  double factor() {
    // Each minus sign or parenthesis adds a level and the operand takes one too: 999 opening
    // parentheses around a number pass, 1000 do not.
    if (++depth_ > kMaxDepth) throw StackOverflow{};
    double value;
    if (token_ == '-') {
      next();
      value = -factor();
    } else if (token_ == '(') {
      next();
      value = expression();
      if (token_ != ')') throw SyntaxError{};
      next();
    } else if (token_ == kNumber || token_ == kName) {
      // Copied before next(), which overwrites value_ when another number or name follows.
      value = value_;
      next();
    } else {
      throw SyntaxError{};
    }
    depth_--;
    return value;
  }
};

}  // namespace

std::optional<std::string> evaluate_code_expression(const std::string &text) {
  return ExpressionParser(text).parse();
}
