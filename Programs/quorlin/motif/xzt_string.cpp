/*
 * Makes Motif compound strings from plain text, choosing the constructor by whether the text holds
 * a newline.
 */
#include "Programs/quorlin/motif/xzt_string.h"

#include <cstring>

XmString xztCreateString(const char *text) {
  if (!text) return XmStringCreateLocalized(const_cast<char *>(" "));
  if (strchr(text, '\n'))
    return XmStringCreateLtoR(const_cast<char *>(text), const_cast<char *>(XmFONTLIST_DEFAULT_TAG));
  return XmStringCreateLocalized(const_cast<char *>(text));
}
