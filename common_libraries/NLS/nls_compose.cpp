// Composing numbered messages.
#include <cstdlib>
#include <cstring>
#include <string>

#include "common_libraries/NLS/nls.h"
#include "common_libraries/NLS/nls_internal.h"
#include "common_libraries/NLS/printf_conversions.h"

namespace {

// The result of a composition holds at most this many characters.
constexpr size_t kMaxComposed = 1023;

// The arguments a format takes, in order: "%-10s" and "%s" take the same
// argument, "%*d" takes two, and a format that ends inside a conversion takes
// none that can be trusted.
std::string conversionSignature(const char *format) {
  std::string sig;
  PrintfConversion c;
  for (const char *p = format; nextPrintfConversion(p, c); p = c.end) {
    if (c.widthFromArgument) sig += '*';
    if (c.precisionFromArgument) sig += '*';
    sig += c.length;
    sig += c.conversion ? c.conversion : '!';
    sig += ',';
  }
  return sig;
}

char *copyBounded(const std::string &text) { return strndup(text.c_str(), kMaxComposed); }

}  // namespace

bool nlsSameConversions(const char *a, const char *b) {
  return conversionSignature(a) == conversionSignature(b);
}

const char *NLSMessageFormat(int n) {
  if (n < NLSFirstMessage || n > NLSLastMessage) return nullptr;
  const char *builtin = nlsSlot(n).text;
  if (!builtin) return nullptr;
  nl_catd handle = getNLSFileHandle();
  if (handle == nullptr || handle == reinterpret_cast<nl_catd>(-1)) return builtin;
  const char *translated = catgets(handle, 1, n, builtin);
  // A translation that takes other arguments than the built-in text would
  // read arguments the caller never passed.
  if (!translated || !*translated || !nlsSameConversions(translated, builtin)) return builtin;
  return translated;
}

char *theNLSText(int n, va_list args) {
  const char *format = NLSMessageFormat(n);
  if (!format) return strdup("");
  char buffer[kMaxComposed + 1];
  va_list copy;
  va_copy(copy, args);
  if (vsnprintf(buffer, sizeof buffer, format, copy) < 0) buffer[0] = '\0';
  va_end(copy);
  return strdup(buffer);
}

char *NLSText(int n, ...) {
  va_list args;
  va_start(args, n);
  char *text = theNLSText(n, args);
  va_end(args);
  return text;
}

std::string NLSTextString(int n) {
  char *text = NLSText(n);
  std::string kept = text ? text : "";
  FRee(text);
  return kept;
}

void NLSCreateErrorNode(int n, int type, const char *name, const char *extra, ...) {
  va_list args;
  va_start(args, extra);
  char *text = theNLSText(n, args);
  va_end(args);
  displayError(text, type, name, extra);
  free(text);
}

void NLSprintf(int n, ...) {
  va_list args;
  va_start(args, n);
  char *text = theNLSText(n, args);
  va_end(args);
  fputs(text, stdout);
  free(text);
}

void NLSfprintf(FILE *stream, int n, ...) {
  va_list args;
  va_start(args, n);
  char *text = theNLSText(n, args);
  va_end(args);
  fputs(text, stream);
  free(text);
}

void NLSsprintf(char *buffer, int n, ...) {
  va_list args;
  va_start(args, n);
  char *text = theNLSText(n, args);
  va_end(args);
  strcpy(buffer, text);  // at most 1,023 characters and the NUL
  free(text);
}

// A reference is composed without arguments, so its text is no format: only
// "%%" is expanded and any conversion in it stays as written.
char *NLSTranslate(char *s, int freeInput) {
  const int n = NLSFindMessageNumber(s);
  const char *format = n ? NLSMessageFormat(n) : nullptr;
  if (!format) return s;
  std::string text;
  for (const char *p = format; *p; ++p) {
    text += *p;
    if (p[0] == '%' && p[1] == '%') ++p;
  }
  if (freeInput) free(s);
  return copyBounded(text);
}
