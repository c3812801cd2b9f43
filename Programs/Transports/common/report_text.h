// The texts of the transports' reports: catalogue messages as strings, the
// heading of an intervention report, the time, and a line list that frees
// itself.
#pragma once

#include <string>
#include <string_view>

#include "datamodel/darray.h"

// A catalogue message without arguments, as text.
std::string message_text(int number);
// The heading of an intervention report (messages 37 and 38), for the queue
// of the notification settings when one is named.
std::string info_heading();
// The local time as ctime gives it, without its newline.
std::string curtime();

// A line list that frees itself; lines carry their own newlines.
class MessageLines {
 public:
  MessageLines();
  ~MessageLines();
  MessageLines(const MessageLines &) = delete;
  MessageLines &operator=(const MessageLines &) = delete;
  MessageLines &add(std::string_view line);
  // A catalogue message without arguments.
  MessageLines &add_message(int number);
  const darray *get() const { return lines_; }

 private:
  darray *lines_ = nullptr;
};
