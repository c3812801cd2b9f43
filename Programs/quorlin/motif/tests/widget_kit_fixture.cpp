// GoogleTest before the X headers, whose macros (None, Bool) it would trip on.
#include <gtest/gtest.h>

#include "Programs/quorlin/motif/tests/widget_kit_fixture.h"

#include <X11/Shell.h>
#include <X11/Xutil.h>
#include <Xm/Form.h>
#include <Xm/Xm.h>
#include <unistd.h>

#include <cstdio>

#include "Programs/quorlin/motif/tests/x_start_fixture.h"
#include "Programs/quorlin/motif/xclient.h"

namespace widgetkit {

// The popup shell is never popped up here, so the form stays unrealized until a test realizes it;
// both hang below topLevel, which must exist first.
Widget board(Dimension width, Dimension height) {
  Widget shell = XtVaCreatePopupShell("board", topLevelShellWidgetClass, topLevel, XmNwidth, width,
                                      XmNheight, height, nullptr);
  return XtVaCreateManagedWidget("form", xmFormWidgetClass, shell, nullptr);
}

std::string resourceText(Widget widget, const char *resource) {
  XmString string = nullptr;
  XtVaGetValues(widget, resource, &string, nullptr);
  if (!string) return "";
  // XmStringUnparse allocates its result, so the text is copied into a std::string before XtFree;
  // the XmString is freed separately.
  char *text = static_cast<char *>(
      XmStringUnparse(string, nullptr, XmCHARSET_TEXT, XmCHARSET_TEXT, nullptr, 0, XmOUTPUT_ALL));
  XmStringFree(string);
  std::string result = text ? text : "";
  XtFree(text);
  return result;
}

std::string labelText(Widget widget) { return resourceText(widget, XmNlabelString); }

Pixels readPixels(Display *display, Pixmap picture, int width, int height) {
  Pixels pixels;
  pixels.width = width;
  pixels.height = height;
  XImage *image = XGetImage(display, picture, 0, 0, static_cast<unsigned>(width),
                            static_cast<unsigned>(height), AllPlanes, ZPixmap);
  // With no image, values stays empty although width and height are set, so look at values before
  // calling at().
  if (!image) return pixels;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) pixels.values.push_back(XGetPixel(image, x, y));
  XDestroyImage(image);
  return pixels;
}

// Each part must lie in 0 to 255 or it spills into its neighbour: rgb(255, 128, 0) is 0xff8000.
unsigned long rgb(int red, int green, int blue) {
  return static_cast<unsigned long>(red) << 16 | static_cast<unsigned long>(green) << 8 |
         static_cast<unsigned long>(blue);
}

std::string xpm(const std::vector<std::string> &colours, const std::vector<std::string> &rows) {
  // The characters before the first colour's first space set the width of a pixel: "a c #ff0000",
  // "b c #00ff00" with rows "ab", "ba" give the header "2 2 2 1".
  const size_t perPixel = colours.empty() ? 1 : colours[0].find(' ');
  std::string text = "/* XPM */\nstatic char *picture[] = {\n\"" +
                     std::to_string(rows.empty() ? 0 : rows[0].size() / perPixel) + " " +
                     std::to_string(rows.size()) + " " + std::to_string(colours.size()) + " " +
                     std::to_string(perPixel) + "\",\n";
  for (const std::string &colour : colours) text += "\"" + colour + "\",\n";
  for (size_t i = 0; i < rows.size(); ++i)
    text += "\"" + rows[i] + "\"" + (i + 1 < rows.size() ? ",\n" : "\n");
  return text + "};\n";
}

StandardOutputCapture::StandardOutputCapture() {
  // Flushed first, so text already buffered still goes to the old output and not into the file.
  fflush(stdout);
  saved_ = dup(1);
  file_ = tmpfile();
  dup2(fileno(file_), 1);
}

StandardOutputCapture::~StandardOutputCapture() {
  if (file_) finish();
}

std::string StandardOutputCapture::finish() {
  // Text still in stdio's buffer must reach the file before fd 1 is put back.
  fflush(stdout);
  dup2(saved_, 1);
  close(saved_);
  std::string text;
  rewind(file_);
  for (int c; (c = fgetc(file_)) != EOF;) text += static_cast<char>(c);
  fclose(file_);
  // Tells the destructor that the output is already restored.
  file_ = nullptr;
  return text;
}

}  // namespace widgetkit
