/*
 * Keeps one process-wide front-end table, replaced whole and read by reference.
 */
#include "Programs/quorlin/core/char_front_end.h"

namespace {

CharFrontEnd installed{};

}  // namespace

void setCharFrontEnd(const CharFrontEnd &frontEnd) { installed = frontEnd; }

const CharFrontEnd &charFrontEnd() { return installed; }
