/*
 * Joins the typed parts and grades them, testing every part for digits first because valueOf
 * subtracts '0' from each character without looking at it.
 */
#include "Programs/quorlin/motif/ip_address_text.h"

#include <algorithm>

namespace {

constexpr unsigned kLargestPart = 255;

bool allDigits(const std::string &part) {
  return !part.empty() &&
         std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The value, or kLargestPart + 1 for anything larger: a long run of digits
// must not wrap around into range.
unsigned valueOf(const std::string &part) {
  unsigned value = 0;
  for (char c : part) {
    value = value * 10 + static_cast<unsigned>(c - '0');
    // "99999" stops at its third digit and returns 256, while leading zeros add nothing, so "0255"
    // still gives 255.
    if (value > kLargestPart) return kLargestPart + 1;
  }
  return value;
}

}  // namespace

IpAddressText checkIpAddressParts(const std::array<std::string, 4> &parts) {
  IpAddressText result;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i) result.joined += '.';
    result.joined += parts[i];
  }
  if (!std::all_of(parts.begin(), parts.end(), allDigits)) {
    result.check = IpAddressCheck::NotDigits;
  } else if (std::any_of(parts.begin(), parts.end(),
                         [](const std::string &part) { return valueOf(part) > kLargestPart; })) {
    result.check = IpAddressCheck::AboveByte;
  }
  // When neither test fails, check keeps its initial value, Valid.
  return result;
}
