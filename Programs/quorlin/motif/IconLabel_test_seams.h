// What the tests may change of the IconLabel class; test builds only.
#pragma once

#ifdef QUORLIN_TEST_SEAMS
#include <X11/Xlib.h>

namespace iconlabel {

// Asks in place of XShapeQueryExtension (a test server always has the
// extension); null restores the real query.
using ShapeQuery = Bool (*)(Display *display, int *event_base, int *error_base);
void setShapeQuery(ShapeQuery query);

}  // namespace iconlabel
#endif
