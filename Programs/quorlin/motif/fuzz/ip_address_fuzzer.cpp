// The check of the four typed address parts over any texts: the joined
// address is always the parts with three dots between them, and a part of
// a valid address is digits worth at most 255.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Programs/quorlin/motif/ip_address_text.h"

namespace {

bool isByte(const std::string &part) {
  if (part.empty() || part.find_first_not_of("0123456789") != std::string::npos) return false;
  const size_t first = part.find_first_not_of('0');
  if (first == std::string::npos) return true;
  const std::string significant = part.substr(first);
  return significant.size() <= 3 && std::stoul(significant) <= 255;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  // The parts are the input's first four lines; missing ones are empty.
  std::array<std::string, 4> parts;
  size_t part = 0;
  for (size_t i = 0; i < size && part < parts.size(); ++i) {
    if (data[i] == '\n')
      ++part;
    else
      parts[part] += static_cast<char>(data[i]);
  }
  const IpAddressText result = checkIpAddressParts(parts);
  if (result.joined != parts[0] + "." + parts[1] + "." + parts[2] + "." + parts[3]) std::abort();
  bool allBytes = true;
  for (const std::string &text : parts) allBytes = allBytes && isByte(text);
  if ((result.check == IpAddressCheck::Valid) != allBytes) std::abort();
  return 0;
}
