// netscout's answer file as the client reads it: a type is only ever the
// digits of the whole text (its line end aside), and fits nine digits.
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Programs/quorlin/core/netscout_answer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::string text(reinterpret_cast<const char *>(data), size);
  const int type = netscoutAnswerType(text);
  if (type < -1 || type > 999999999) abort();
  if (type >= 0) {
    std::string digits = text;
    if (!digits.empty() && digits.back() == '\n') digits.pop_back();
    if (digits.empty() || std::stoi(digits) != type) abort();
    for (char c : digits)
      if (!std::isdigit(static_cast<unsigned char>(c))) abort();
  }
  return 0;
}
