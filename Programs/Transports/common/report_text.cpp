/*
 * Builds the pieces of a report: catalogue texts, a heading with the current time, and a list of
 * lines. Catalogue texts pass through owned_text, which copies them and frees the original, so
 * callers have nothing to release.
 */
#include "Programs/Transports/common/report_text.h"

#include <ctime>

#include "Programs/Transports/common/notify_settings.h"
#include "common_libraries/NLS/message_numbers.h"
#include "common_libraries/NLS/nls.h"

namespace {

std::string owned_text(char *composed) {
  // A std::string cannot be built from null, so null becomes empty text.
  std::string text = composed ? composed : "";
  FRee(composed);
  return text;
}

}  // namespace

std::string message_text(int number) { return owned_text(NLSText(number)); }

std::string info_heading() {
  const std::string now = curtime();
  const std::string &queue = notify_settings().printer_name;
  if (queue.empty()) return owned_text(NLSText(msg::CATSmsgfromprinter_37, now.c_str()));
  return owned_text(NLSText(msg::CATSmsgfromqueue_38, queue.c_str(), now.c_str()));
}

std::string curtime() {
  time_t now = time(nullptr);
  char text[64] = "";
  ctime_r(&now, text);
  std::string result = text;
  if (!result.empty() && result.back() == '\n') result.pop_back();
  return result;
}

MessageLines::MessageLines() { darray_new(&lines_); }

MessageLines::~MessageLines() { darray_free(&lines_); }

MessageLines &MessageLines::add(std::string_view line) {
  // A string_view need not end in a zero byte; the temporary string adds one.
  darray_add(lines_, std::string(line).c_str());
  return *this;
}

MessageLines &MessageLines::add_message(int number) { return add(message_text(number)); }
