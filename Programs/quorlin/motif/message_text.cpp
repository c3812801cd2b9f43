#include "Programs/quorlin/motif/message_text.h"

#include <cstdarg>
#include <cstdio>

#include "common_libraries/NLS/nls.h"

std::string messageText(int number, ...) {
  // The catalogue's text is used only with the conversions of the built-in
  // one, so it is a safe format for the caller's arguments.
  const char *format = NLSMessageFormat(number);
  if (!format) return "";
  va_list args;
  va_start(args, number);
  va_list again;
  va_copy(again, args);
  const int length = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  std::string text;
  if (length > 0) {
    text.resize(static_cast<size_t>(length));
    std::vsnprintf(text.data(), text.size() + 1, format, again);
  }
  va_end(again);
  return text;
}
