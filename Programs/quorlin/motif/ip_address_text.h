// The check of an IPv4 address typed into four fields, one part each, as the
// Find Printer dialog searches by it. Needs no display.
#pragma once

#include <array>
#include <string>

enum class IpAddressCheck {
  Valid,
  NotDigits,  // a part is empty or holds something other than digits
  AboveByte,  // a part's value is above 255
};

struct IpAddressText {
  IpAddressCheck check = IpAddressCheck::Valid;
  std::string joined;  // the four parts joined with ".", whatever the check
};

// A part that is not all digits fails before any value is weighed, wherever
// it stands among the four.
IpAddressText checkIpAddressParts(const std::array<std::string, 4> &parts);
