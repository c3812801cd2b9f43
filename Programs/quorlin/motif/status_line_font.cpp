#include "Programs/quorlin/motif/status_line_font.h"

#include <cstring>
#include <string>

#include "Programs/quorlin/motif/xclient.h"
#include "common_libraries/NLS/nls.h"

namespace {

constexpr const char *kFontResource = "Quorlin*statusLine.fontList";
// Xrm walks the name and class lists in step, so the class list is as long
// as the name list; the class of the value is "XmFontList".
constexpr const char *kFontResourceClass = "Quorlin.StatusLine.XmFontList";
constexpr const char *kFontTag = "normal";

XmFontList load() {
  if (std::strcmp(getLanguageVar(), "ja") == 0) return nullptr;
  Display *display = XtDisplay(topLevel);
  char *type = nullptr;
  XrmValue value = {};
  if (!XrmGetResource(XtDatabase(display), kFontResource, kFontResourceClass, &type, &value) ||
      !value.addr) {
    return nullptr;
  }
  std::string name(value.addr, std::strcspn(value.addr, ","));
  name.erase(name.find_last_not_of(" \t") + 1);
  XFontStruct *font = XLoadQueryFont(display, name.c_str());
  if (!font) return nullptr;
  XmFontListEntry entry = XmFontListEntryCreate(const_cast<char *>(kFontTag), XmFONT_IS_FONT, font);
  XmFontList fonts = XmFontListAppendEntry(nullptr, entry);
  XmFontListEntryFree(&entry);
  return fonts;
}

}  // namespace

XmFontList statusLineFontList() {
  static const XmFontList fonts = load();
  return fonts;
}
