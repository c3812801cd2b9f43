/*
 * Holds the one settings object, created on the first call.
 */
#include "Programs/Transports/common/notify_settings.h"

NotifySettings &notify_settings() {
  static NotifySettings settings;
  return settings;
}
