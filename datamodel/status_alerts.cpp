// Definitions made at run time for alerts that no status.def names.
#include <map>
#include <string>

#include "datamodel/nodes.h"
#include "datamodel/status.h"
#include "datamodel/status_internal.h"
#include "protocol/qn_response.h"

namespace {

struct UnknownAlertKind {
  const char *prefix;
  int statusClass, priority, graphicError, error;
};

// By severity: other (1), critical (3), warning (4), anything else.
const UnknownAlertKind kOther = {"UNKNOWN_OTH", 0, 1000, 0, 0};
const UnknownAlertKind kCritical = {"UNKNOWN_CRI", 6, 200, 1, 1};
const UnknownAlertKind kWarning = {"UNKNOWN_WRN", 7, 800, 1, 1};
const UnknownAlertKind kDefault = {"UNKNOWN_DEFULT", 6, 200, 1, 1};

// Each numbers the definitions of its kind; never reset.
int unmatchedOther = 0;
int unmatchedCritical = 0;
int unmatchedWarning = 0;
int unmatchedDefault = 0;

// A printer repeats its alerts for as long as the condition lasts: the
// definition made for one alert serves every repeat of it, so that the
// general list grows with the alerts that differ, not with the time.
std::map<std::string, NodePtr *> definitionsMade;

const UnknownAlertKind &kindOf(uint32_t severity, int *&counter) {
  switch (severity) {
    case 1:
      counter = &unmatchedOther;
      return kOther;
    case 3:
      counter = &unmatchedCritical;
      return kCritical;
    case 4:
      counter = &unmatchedWarning;
      return kWarning;
    default:
      counter = &unmatchedDefault;
      return kDefault;
  }
}

}  // namespace

NodePtr *unmatchedAlertDefinition(const StatusAlertEntry &alert, const std::string &key) {
  if (!alert.description) return nullptr;
  int *counter = nullptr;
  const UnknownAlertKind &kind = kindOf(alert.columns[0], counter);
  std::string seen = std::string(kind.prefix) + "\n" + key + "\n" + alert.description;
  auto made = definitionsMade.find(seen);
  if (made != definitionsMade.end()) return made->second;
  const std::string name = kind.prefix + std::to_string(*counter);
  // A printer's text is shown as sent, never read as a catalogue reference.
  NodePtr *node =
      makeStatusDefinition(name.c_str(), kind.statusClass, kind.priority, kind.graphicError,
                           kind.error, alert.description, alert.description);
  if (!node) return nullptr;
  if (!appendStatusNode(generalStatusList(), node)) {
    freeStatusDefinition(node);
    return nullptr;
  }
  ++*counter;
  definitionsMade.emplace(std::move(seen), node);
  return node;
}

#ifdef QUORLIN_TEST_SEAMS
void forgetStatusDefinitionsMade() {
  definitionsMade.clear();
  unmatchedOther = unmatchedCritical = unmatchedWarning = unmatchedDefault = 0;
}
#endif
