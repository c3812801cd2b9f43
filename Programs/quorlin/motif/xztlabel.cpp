/*
 * Makes Motif labels from a picture or a text and swaps the text of existing ones. createXLabel
 * appends its own settings to a copy of the caller's arguments, leaving the caller's array
 * unchanged.
 */
#include "Programs/quorlin/motif/xztlabel.h"

#include <Xm/Label.h>

#include <vector>

#include "Programs/quorlin/motif/xzt_string.h"
#include "Programs/quorlin/motif/xztpixmap.h"

Widget createXLabel(Widget parent, const char *text, int pictureIndex, int alignment, ArgList args,
                    Cardinal argCount) {
  std::vector<Arg> all(args, args + argCount);
  Arg arg;
  const Pixmap picture = pictureIndex ? getPixmap(pictureIndex) : XmUNSPECIFIED_PIXMAP;
  XmString string = nullptr;
  if (picture != XmUNSPECIFIED_PIXMAP) {
    XtSetArg(arg, XmNlabelType, XmPIXMAP);
    all.push_back(arg);
    XtSetArg(arg, XmNlabelPixmap, picture);
    all.push_back(arg);
  } else {
    string = xztCreateString(text && *text ? text : " ");
    XtSetArg(arg, XmNlabelString, string);
    all.push_back(arg);
    XtSetArg(arg, XmNalignment, static_cast<unsigned char>(alignment));
    all.push_back(arg);
  }
  Widget label = XtCreateManagedWidget("", xmLabelWidgetClass, parent, all.data(),
                                       static_cast<Cardinal>(all.size()));
  // The label holds its own copy of the string by now.
  if (string) XmStringFree(string);
  return label;
}

void XztLabelSetXmString(Widget label, XmString string) {
  if (!label) return;
  XmString old = nullptr;
  // Motif returns a copy of the compound string here, which is why it is freed below.
  XtVaGetValues(label, XmNlabelString, &old, nullptr);
  XtVaSetValues(label, XmNlabelString, string, nullptr);
  if (old) XmStringFree(old);
}
