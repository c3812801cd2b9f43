// The -m and -w syntax: message letters i (interventions) and l (printer
// responses), then addressee letters u (user) and a (administrator).
#include <cstdio>
#include <cstdlib>

#include "Programs/Transports/common/delivery_options.h"
#include "Programs/Transports/common/notify_settings.h"
#include "common_libraries/NLS/message_numbers.h"
#include "common_libraries/NLS/nls.h"

namespace {

// Takes one letter of the pair, then the other one if it follows.
const char *take_pair(const char *p, char one, char other, bool &first, bool &second) {
  (*p == one ? first : second) = true;
  char follower = *p == one ? other : one;
  ++p;
  if (*p == follower) {
    (follower == one ? first : second) = true;
    ++p;
  }
  return p;
}

}  // namespace

void set_delivery_bits(const char *value, int &bits) {
  const char *p = value;
  if (*p != 'i' && *p != 'l') {
    NLSprintf(msg::CATSunknownmsg_69, *p);
    exit(255);
  }
  bool interventions = false, responses = false;
  p = take_pair(p, 'i', 'l', interventions, responses);
  if (!*p) {
    NLSprintf(msg::CATSnousertype_52);
    exit(255);
  }
  if (*p != 'u' && *p != 'a') {
    NLSprintf(msg::CATSunknownuser_71, *p);
    exit(255);
  }
  bool user = false, admin = false;
  p = take_pair(p, 'u', 'a', user, admin);
  if (*p) {
    NLSprintf(msg::CATSextrachar_22, value, p);
    exit(255);
  }
  if (interventions && user) bits |= IR_TO_USER;
  if (interventions && admin) bits |= IR_TO_ADMIN;
  if (responses && user) bits |= RESP_TO_USER;
  if (responses && admin) bits |= RESP_TO_ADMIN;
}
