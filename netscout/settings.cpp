/*
 * Holds the run's one settings record, built on first use.
 */
#include "netscout/settings.h"

namespace netscout {

Settings &settings() {
  static Settings s;
  return s;
}

}  // namespace netscout
