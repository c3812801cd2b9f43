#include "common_libraries/NLS/operand_compose.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common_libraries/NLS/printf_conversions.h"

namespace {

constexpr size_t kMaxComposed = 1023;
// Widths and precisions beyond the whole result change nothing but the time.
constexpr int kMaxField = static_cast<int>(kMaxComposed);

class Operands {
 public:
  explicit Operands(const std::vector<std::string> &all) : all_(all) {}
  const char *text() { return next_ < all_.size() ? all_[next_++].c_str() : ""; }
  long long integer() { return strtoll(text(), nullptr, 10); }

 private:
  const std::vector<std::string> &all_;
  size_t next_ = 0;
};

int clampField(long long n) {
  return n > kMaxField ? kMaxField : n < -kMaxField ? -kMaxField : static_cast<int>(n);
}

// Expands one conversion, rewritten with its width and precision as
// arguments ("%-*.*s"), with the converted operand. A width of 0 and a
// negative precision stand for none given.
template <typename T>
void appendFormatted(std::string &out, const PrintfConversion &c, const char *length,
                     char conversion, int width, int precision, T value) {
  std::string conversion_format = "%" + c.flags + "*";
  if (conversion != 'c') conversion_format += ".*";
  conversion_format += length;
  conversion_format += conversion;
  char piece[kMaxComposed + 1];
  const int n =
      conversion == 'c'
          ? snprintf(piece, sizeof piece, conversion_format.c_str(), width, value)
          : snprintf(piece, sizeof piece, conversion_format.c_str(), width, precision, value);
  if (n > 0) out.append(piece, std::min(static_cast<size_t>(n), sizeof piece - 1));
}

}  // namespace

std::string composeWithOperands(const char *format, const std::vector<std::string> &operands) {
  std::string out;
  Operands args(operands);
  PrintfConversion c;
  const char *p = format;
  auto literal = [&out](const char *from, const char *to) {
    for (; from < to; ++from) {
      out += *from;
      if (from[0] == '%' && from + 1 < to && from[1] == '%') ++from;
    }
  };
  while (out.size() < kMaxComposed && nextPrintfConversion(p, c, kMaxField)) {
    literal(p, c.begin);
    p = c.end;
    const int width = c.widthFromArgument ? clampField(args.integer()) : std::max(c.width, 0);
    const int precision = c.precisionFromArgument ? clampField(args.integer()) : c.precision;
    switch (c.conversion) {
      case 'd':
      case 'i':
        appendFormatted(out, c, "ll", c.conversion, width, precision, args.integer());
        break;
      case 'o':
      case 'u':
      case 'x':
      case 'X':
        appendFormatted(out, c, "ll", c.conversion, width, precision,
                        static_cast<unsigned long long>(args.integer()));
        break;
      case 'e':
      case 'E':
      case 'f':
      case 'F':
      case 'g':
      case 'G':
      case 'a':
      case 'A':
        appendFormatted(out, c, "", c.conversion, width, precision, strtod(args.text(), nullptr));
        break;
      case 'c': {
        // A missing or empty operand has no first character: it prints as
        // an empty text in the same field.
        const char *text = args.text();
        if (*text)
          appendFormatted(out, c, "", 'c', width, -1, static_cast<int>(*text));
        else
          appendFormatted(out, c, "", 's', width, -1, "");
        break;
      }
      case 's':
        appendFormatted(out, c, "", 's', width, precision, args.text());
        break;
      default:
        // Nothing an operand could fill ("%n", "%p", a format cut short):
        // the conversion stands as written.
        out.append(c.begin, c.end);
        break;
    }
  }
  literal(p, p + strlen(p));
  if (out.size() > kMaxComposed) out.resize(kMaxComposed);
  return out;
}
