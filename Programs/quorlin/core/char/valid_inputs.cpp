// The valid-input list and the help being shown.
#include "Programs/quorlin/core/char/screen_state.h"

#include "datamodel/nodes.h"

namespace {

int *valid_inputs = nullptr;
darray *help_shown = nullptr;

}  // namespace

// Frees the earlier list first, so a pointer kept from a previous call is dead afterwards.
int *setValidInputs(int size) {
  Free(valid_inputs);
  valid_inputs = createNumList(size);
  return valid_inputs;
}

int *getValidInputs() { return valid_inputs; }

int validInputCount() { return valid_inputs ? valid_inputs[0] : -1; }

// Slot 0 holds the count, so position 2 reads valid_inputs[3]; no list or a position out of range
// gives 0.
int validInputAt(int position) {
  if (!valid_inputs || position < 0 || position >= valid_inputs[0]) return 0;
  return valid_inputs[position + 1];
}

void setInHelp(darray *help) { help_shown = help; }
darray *getInHelp() { return help_shown; }
