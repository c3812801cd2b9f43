// Reading oppanel.def into a panel definition.
#include <climits>
#include <cstring>
#include <string>

#include "common_libraries/NLS/message_numbers.h"
#include "common_libraries/NLS/nls.h"
#include "datamodel/gengui.h"
#include "datamodel/gengui_oppanel.h"
#include "datamodel/gengui_scan.h"
#include "datamodel/memory.h"

namespace {

// The two failures are kept apart because OPparseDefinition raises message 779 for corrupt only.
enum class Result { ok, corrupt, noMemory };

// Walks the strings of the file. Every element and every value pair is a
// string of its own, so no count read from the file can ask for more
// elements than there are strings left: a larger count is corrupt, and the
// arrays stay bounded by the size of the file.
class PanelFileReader {
 public:
  // Counts the strings up to the empty end mark, which the array must have.
  explicit PanelFileReader(char **strings) : strings_(strings) {
    while (*strings_[left_]) ++left_;
  }

  // The next string, or null at the end mark.
  const char *next() {
    if (left_ == 0) return nullptr;
    --left_;
    return *strings_++;
  }

  // left_ also includes the strings of later elements, so this is an upper bound; a file that
  // passes can still run out, and then next returns null.
  bool fits(int count) const { return count >= 0 && count <= left_; }

 private:
  char **strings_;
  int left_ = 0;
};

// An element that fails halfway is still walked by OPfreeDefinition, so the readers count on
// Malloc for memory that starts as zero.
template <typename T>
T *allocate(int count) {
  // One element at least, so that a layout without (say) sounds still has
  // its arrays and counts as read.
  return static_cast<T *>(Malloc(sizeof(T) * static_cast<size_t>(count > 0 ? count : 1)));
}

// The limit is tested by subtraction because offset + length could itself overflow. With offset
// 2147483640 and length 10 the limit is 2147483637, so the span is refused. The length is known to
// be non-negative by then, which keeps the subtraction in range.
bool validSpan(int offset, int length) {
  return offset >= 0 && length >= 0 && offset <= INT_MAX - length;
}

// Fills a span whose pairs are the next count strings of the file, so it must run right after the
// element's own string was taken. On failure the pairs stay in the span for OPfreeDefinition.
Result readSpan(PanelFileReader &reader, PanelSpan &span, int offset, int length, int count) {
  if (!validSpan(offset, length) || !reader.fits(count)) return Result::corrupt;
  span.offset = offset;
  span.length = length;
  if (count == 0) return Result::ok;
  span.pairs = static_cast<int(*)[2]>(Malloc(sizeof(int[2]) * static_cast<size_t>(count)));
  if (!span.pairs) return Result::noMemory;
  span.count = count;
  for (int i = 0; i < count; ++i) {
    // Cannot be null here, since fits has made sure of count strings.
    const char *p = reader.next();
    if (!scanInts(p, span.pairs[i], 2)) return Result::corrupt;
  }
  return Result::ok;
}

// The rest of a string from its word on (after the numbers), or null when
// no word follows them. Taken behind the numbers read, not from the first
// place the word occurs, which may lie inside one of the numbers.
const char *restFromWord(const char *p) {
  // The word only proves that something follows the numbers. The result runs to the end of the
  // string, so a label such as "Power On" keeps its blank.
  std::string word;
  const char *start = skipBlanks(p);
  return scanWord(p, word) ? start : nullptr;
}

// The string holds rows, columns, column, row, x, y, text length, text offset, attribute length,
// attribute offset and pair count, then the fonts. Lengths stand before offsets in the file, hence
// the swapped indexes in the span calls.
Result readScreen(PanelFileReader &reader, PanelScreen &screen) {
  const char *p = reader.next();
  int n[11];
  if (!p || !scanInts(p, n, 11)) return Result::corrupt;
  const char *fonts = restFromWord(p);
  if (!fonts) return Result::corrupt;
  screen.rows = screen.windowRows = n[0];
  screen.columns = screen.windowColumns = n[1];
  screen.column = n[2];
  screen.row = n[3];
  screen.x = n[4];
  screen.y = n[5];
  // "a,b" gives normal font "a" and underline font "b"; "a" and "a," both give "a" twice. Blanks
  // after the comma stay in the underline name.
  const char *comma = std::strchr(fonts, ',');
  std::string normal = comma ? std::string(fonts, comma) : std::string(fonts);
  std::string underline = comma && comma[1] ? std::string(comma + 1) : normal;
  // Both copies are stored before either is tested, so when one fails the other is still reachable
  // for OPfreeDefinition.
  screen.normalFont = dupstr(normal.c_str());
  screen.underlineFont = dupstr(underline.c_str());
  if (!screen.normalFont || !screen.underlineFont) return Result::noMemory;
  if (!validSpan(n[7], n[6])) return Result::corrupt;
  screen.text.offset = n[7];
  screen.text.length = n[6];
  return readSpan(reader, screen.attribute, n[9], n[8], n[10]);
}

Result readLed(PanelFileReader &reader, PanelLed &led) {
  const char *p = reader.next();
  int n[14];
  if (!p || !scanInts(p, n, 14)) return Result::corrupt;
  const char *label = restFromWord(p);
  if (!label) return Result::corrupt;
  led.column = n[0];
  led.row = n[1];
  led.width = n[2];
  led.height = n[3];
  led.x = n[4];
  led.y = n[5];
  led.windowWidth = n[6];
  led.windowHeight = n[7];
  // Keeps the low eight bits only: 300 in the file becomes 44.
  led.shape = static_cast<unsigned char>(n[8]);
  led.labelColumn = n[12];
  led.labelRow = n[13];
  led.label = dupstr(label);
  if (!led.label) return Result::noMemory;
  return readSpan(reader, led.attribute, n[10], n[9], n[11]);
}

// A button has no span, so it uses up exactly one string.
Result readButton(PanelFileReader &reader, PanelButton &button) {
  const char *p = reader.next();
  int n[12];
  if (!p || !scanInts(p, n, 12)) return Result::corrupt;
  const char *label = restFromWord(p);
  if (!label) return Result::corrupt;
  button.flag = static_cast<unsigned char>(n[0]);
  button.code = n[1];
  button.column = n[2];
  button.row = n[3];
  button.width = n[4];
  button.height = n[5];
  button.x = n[6];
  button.y = n[7];
  button.pixelWidth = n[8];
  button.pixelHeight = n[9];
  button.labelColumn = n[10];
  button.labelRow = n[11];
  button.label = dupstr(label);
  return button.label ? Result::ok : Result::noMemory;
}

// The array holds pointers, unlike those of the other elements, so each sound is allocated here. A
// bad string leaves the slot unset, which is why OPfreeDefinition tests it.
Result readSound(PanelFileReader &reader, PanelSound *&sound) {
  const char *p = reader.next();
  int n[3];
  if (!p || !scanInts(p, n, 3)) return Result::corrupt;
  sound = static_cast<PanelSound *>(Malloc(sizeof(PanelSound)));
  if (!sound) return Result::noMemory;
  return readSpan(reader, sound->attribute, n[1], n[0], n[2]);
}

template <typename T, typename ReadOne>
Result readElements(PanelFileReader &reader, int count, T *&array, int &arrayCount,
                    ReadOne readOne) {
  if (!reader.fits(count)) return Result::corrupt;
  array = allocate<T>(count);
  if (!array) return Result::noMemory;
  for (int i = 0; i < count; ++i) {
    // Raised before the element is read, so that one failing halfway is included in the clean-up.
    arrayCount = i + 1;  // what OPfreeDefinition has to look at
    Result r = readOne(reader, array[i]);
    if (r != Result::ok) return r;
  }
  return Result::ok;
}

// The reader only moves forward, so the order is fixed: header, screens, LEDs, buttons, sounds,
// each element followed by its pairs. A header "2 40 1 3 5 0" means 2 rows, 40 columns, 1 screen,
// 3 LEDs, 5 buttons and no sounds. Strings left over at the end are ignored.
Result readLayout(char **strings, OpPanelDefinition &d) {
  PanelFileReader reader(strings);
  const char *p = reader.next();
  int header[6];
  if (!p || !scanInts(p, header, 6)) return Result::corrupt;
  d.rows = header[0];
  d.columns = header[1];
  Result r = readElements(reader, header[2], d.screens, d.screenCount, readScreen);
  if (r == Result::ok) r = readElements(reader, header[3], d.leds, d.ledCount, readLed);
  if (r == Result::ok) r = readElements(reader, header[4], d.buttons, d.buttonCount, readButton);
  if (r == Result::ok) r = readElements(reader, header[5], d.sounds, d.soundCount, readSound);
  return r;
}

void freeSpan(PanelSpan &span) {
  Free(span.pairs);
  span.pairs = nullptr;
  span.count = 0;
}

}  // namespace

std::string OPdefinitionPath(const char *directory) {
  return std::string(directory ? directory : "") + "/oppanel.def";
}

int OPreadDefinition(OpPanelDefinition *definition, const char *directory) {
  const std::string path = OPdefinitionPath(directory);
  char **strings = GenGuiReadFile(path.c_str());
  // No message is added when the file cannot be read, as GenGuiReadFile has raised its own.
  return strings ? OPparseDefinition(definition, strings, path.c_str()) : 0;
}

// The definition must come in empty: its pointers are overwritten without being freed.
int OPparseDefinition(OpPanelDefinition *definition, char **strings, const char *path) {
  Result r = readLayout(strings, *definition);
  if (r == Result::ok) return 1;
  // Must come before the reset below, which wipes the pointers and counts it works from.
  OPfreeDefinition(definition);
  *definition = {};
  if (r == Result::corrupt)
    NLSCreateErrorNode(msg::QNopBad_779, NLSInformationType, "Corrupt OpPanel", nullptr, path);
  return 0;
}

// The definition itself stays with the caller. Text spans never get pairs, so only the attribute
// spans are released.
void OPfreeDefinition(OpPanelDefinition *d) {
  if (!d) return;
  for (int i = 0; i < d->screenCount; ++i) {
    Free(d->screens[i].normalFont);
    Free(d->screens[i].underlineFont);
    freeSpan(d->screens[i].attribute);
  }
  for (int i = 0; i < d->ledCount; ++i) {
    Free(d->leds[i].label);
    freeSpan(d->leds[i].attribute);
  }
  for (int i = 0; i < d->buttonCount; ++i) Free(d->buttons[i].label);
  for (int i = 0; i < d->soundCount; ++i) {
    if (d->sounds[i]) freeSpan(d->sounds[i]->attribute);
    Free(d->sounds[i]);
  }
  Free(d->screens);
  Free(d->leds);
  Free(d->buttons);
  Free(d->sounds);
  d->screens = nullptr;
  d->leds = nullptr;
  d->buttons = nullptr;
  d->sounds = nullptr;
  d->screenCount = d->ledCount = d->buttonCount = d->soundCount = 0;
}
