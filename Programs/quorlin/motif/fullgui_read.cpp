// Reading one "fullgui.def" into its records. The lines come in a fixed
// order whose counts, given by earlier lines, say how many of each kind
// follow; any line that fits no form makes the whole file corrupt.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Programs/quorlin/motif/fullgui.h"
#include "Programs/quorlin/motif/fullgui_internal.h"
#include "common_libraries/NLS/message_numbers.h"
#include "common_libraries/NLS/nls.h"
#include "datamodel/gengui.h"
#include "datamodel/gengui_scan.h"
#include "datamodel/hooks.h"
#include "datamodel/memory.h"
#include "datamodel/nodes.h"
#include "datamodel/qnclientutils.h"

namespace {

// The fields of one line, read as "%d" and "%s" read them. A word's offset
// is kept, so that a text running to the end of the line starts at its own
// field and not at an earlier occurrence of the same characters.
class Fields {
 public:
  explicit Fields(const char *line) : p_(line) {}
  bool number(int &out) { return scanInts(p_, &out, 1); }
  bool numbers(std::initializer_list<int *> outs) {
    for (int *out : outs)
      if (!number(*out)) return false;
    return true;
  }
  bool word(std::string &out) {
    last_ = skipBlanks(p_);
    return scanWord(p_, out);
  }
  // The rest of the line from the last word read.
  const char *restFromLastWord() const { return last_; }

 private:
  const char *p_;
  const char *last_ = nullptr;
};

bool isYes(const std::string &word) { return word == "YES"; }

template <typename T>
T *newArray(int count) {
  return static_cast<T *>(Malloc(sizeof(T) * static_cast<size_t>(std::max(count, 1))));
}

enum class Section { header, panel, bar, button, area, item, graphic, picture };

const char *sectionName(Section section) {
  switch (section) {
    case Section::header:
      return "overall";
    case Section::panel:
      return "oppanel";
    case Section::bar:
      return "button bar";
    case Section::button:
      return "buttons";
    case Section::area:
      return "status info";
    case Section::item:
      return "status item";
    case Section::graphic:
      return "gui item";
    case Section::picture:
      return "gui pic";
  }
  return "";
}

// A read that stopped: a line that fits no form, or memory that ran out.
struct Stop {
  bool corrupt;
  Section section;
};

class Reader {
 public:
  Reader(FullGuiDefinition &definition, char **lines, std::string path)
      : d_(definition), lines_(lines), path_(std::move(path)) {
    while (*lines_[total_]) ++total_;
  }

  // Fills the definition; false after a stop, with what was built released.
  bool read() {
    try {
      readAll();
      return true;
    } catch (const Stop &stop) {
      if (stop.corrupt) reportCorrupt(stop.section);
      FullGuiFree(&d_);
      return false;
    }
  }

 private:
  // The next line; the empty end marker stands for a missing line, which
  // fits no form.
  const char *next() {
    const char *line = lines_[index_];
    current_ = index_ + 1;
    if (*line) ++index_;
    return line;
  }

  // Every entry a count announces takes a line of its own, so a count beyond
  // the lines left is corrupt before anything is allocated for it.
  void needLines(long long count, Section section) const {
    need(count >= 0 && count <= total_ - index_, section);
  }

  [[noreturn]] static void corrupt(Section section) { throw Stop{true, section}; }
  [[noreturn]] static void outOfMemory() { throw Stop{false, Section::header}; }
  static void need(bool fits, Section section) {
    if (!fits) corrupt(section);
  }
  template <typename T>
  static T *need(T *made) {
    if (!made) outOfMemory();
    return made;
  }
  static char *copy(const std::string &text) { return need(dupstr(text.c_str())); }

  void reportCorrupt(Section section) const {
    if (noCache())
      std::printf("File %s; line %d %s\n", path_.c_str(), current_, sectionName(section));
    NLSCreateErrorNode(msg::QNfgBad_774, NLSInformationType, "Corrupt FullGui", nullptr,
                       path_.c_str());
  }

  void readAll() {
    int counts[4] = {};
    int ignored = 0;
    Fields header(next());
    need(header.numbers(
             {&d_.height, &d_.width, &counts[0], &counts[1], &counts[2], &counts[3], &ignored}),
         Section::header);
    for (int count : counts) needLines(count, Section::header);
    needLines(0LL + counts[0] + counts[1] + counts[2] + counts[3], Section::header);
    d_.panels = need(newArray<FullGuiPanelArea>(counts[0]));
    d_.bars = need(newArray<FullGuiButtonBar>(counts[1]));
    d_.areas = need(newArray<FullGuiStatusArea>(counts[2]));
    d_.graphics = need(newArray<FullGuiGraphic>(counts[3]));
    // The arrays are zero-filled and counted in full from the start, so that
    // a read that stops half-way is released entry by entry.
    d_.panelCount = counts[0];
    d_.barCount = counts[1];
    d_.areaCount = counts[2];
    d_.graphicCount = counts[3];
    for (int i = 0; i < counts[0]; ++i) readPanel(d_.panels[i]);
    for (int i = 0; i < counts[1]; ++i) readBar(d_.bars[i]);
    for (int i = 0; i < counts[2]; ++i) readArea(d_.areas[i]);
    for (int i = 0; i < counts[3]; ++i) readGraphic(d_.graphics[i]);
  }

  void readPanel(FullGuiPanelArea &panel) {
    Fields f(next());
    std::string flag, first, second;
    need(f.numbers({&panel.x, &panel.y, &panel.height, &panel.width}) && f.word(flag) &&
             f.word(first) && f.word(second),
         Section::panel);
    panel.flag = isYes(flag);
    panel.firstName = copy(first);
    panel.secondName = copy(second);
  }

  void readBar(FullGuiButtonBar &bar) {
    Fields f(next());
    std::string scrolled;
    int count = 0;
    need(
        f.numbers({&bar.x, &bar.y, &bar.height, &bar.width}) && f.word(scrolled) && f.number(count),
        Section::bar);
    needLines(count, Section::bar);
    bar.scrolled = isYes(scrolled);
    bar.buttons = need(newArray<FullGuiButton>(count));
    bar.count = count;
    for (int i = 0; i < count; ++i) readButton(bar.buttons[i]);
  }

  // The long form names the armed and the insensitive picture, the short
  // form neither.
  void readButton(FullGuiButton &button) {
    const char *line = next();
    std::string callback, picture, armed = "*", insensitive = "*", privileged;
    Fields longForm(line);
    const bool isLong = longForm.word(callback) && longForm.word(picture) && longForm.word(armed) &&
                        longForm.word(insensitive) && longForm.numbers({&button.x, &button.y}) &&
                        longForm.word(privileged);
    if (!isLong) {
      armed = insensitive = "*";
      Fields shortForm(line);
      need(shortForm.word(callback) && shortForm.word(picture) &&
               shortForm.numbers({&button.x, &button.y}) && shortForm.word(privileged),
           Section::button);
    }
    button.privileged = isYes(privileged);
    button.callback = copy(callback);
    button.picture = copy(picture);
    if (armed != "*") button.armed = copy(armed);
    if (insensitive != "*") button.insensitive = copy(insensitive);
  }

  void readArea(FullGuiStatusArea &area) {
    Fields f(next());
    std::string flag, text;
    int count = 0;
    need(f.numbers({&area.x, &area.y, &area.height, &area.width}) && f.word(flag) &&
             f.number(count) && f.word(text),
         Section::area);
    needLines(count, Section::area);
    area.flag = isYes(flag);
    area.text = need(dupstr(f.restFromLastWord()));
    area.items = need(newArray<FullGuiStatusItem>(count));
    area.count = count;
    for (int i = 0; i < count; ++i) readItem(area.items[i]);
  }

  // The long form ends with a text that runs to the end of the line ("*"
  // for none); the short form has two numbers fewer and always ends in "*".
  void readItem(FullGuiStatusItem &item) {
    const char *line = next();
    std::string key, second, last;
    int *n = item.numbers;
    Fields longForm(line);
    item.longForm =
        longForm.word(key) && longForm.word(second) &&
        longForm.numbers({&n[0], &n[1], &n[2], &n[3], &item.further[0], &item.further[1]}) &&
        longForm.word(last);
    if (item.longForm) {
      if (last != "*") item.text = need(dupstr(longForm.restFromLastWord()));
    } else {
      item.further[0] = item.further[1] = 0;
      Fields shortForm(line);
      need(shortForm.word(key) && shortForm.word(second) &&
               shortForm.numbers({&n[0], &n[1], &n[2], &n[3]}) && shortForm.word(last) &&
               last == "*",
           Section::item);
    }
    item.key = copy(key);
    item.second = copy(second);
  }

  void readGraphic(FullGuiGraphic &g) {
    Fields f(next());
    std::string scrolled, name, font;
    int lines = 0, groups = 0;
    need(f.numbers({&g.x, &g.y, &g.height, &g.width}) && f.word(scrolled) &&
             f.numbers({&g.tileX, &g.tileY, &g.tileHeight, &g.tileWidth, &lines, &groups,
                        &g.baseCount, &g.logoX, &g.logoY, &g.captionX, &g.captionY,
                        &g.captionHeight, &g.captionWidth}) &&
             f.word(name) && f.word(font) && groups >= 0,
         Section::graphic);
    needLines(lines, Section::graphic);
    g.scrolled = isYes(scrolled);
    g.name = copy(name);
    g.captionFont = need(dupstr(f.restFromLastWord()));
    g.sizes = need(createNodeArray(10));
    for (int i = 0; i < lines; ++i) readPictureLine(g, groups);
    std::stable_sort(g.sizes->items, g.sizes->items + g.sizes->last + 1,
                     [](const NodePtr *a, const NodePtr *b) { return sizeOf(a) < sizeOf(b); });
  }

  static int sizeOf(const NodePtr *group) { return std::atoi(group->name + std::strlen("SIZE#")); }

  // A key and then groups of four words, each word behind exactly one blank.
  void readPictureLine(FullGuiGraphic &g, int groups) {
    Fields f(next());
    std::string key;
    need(f.word(key), Section::picture);
    const char *p = f.restFromLastWord() + key.size();
    for (int i = 0; i < groups; ++i) {
      std::string words[4];
      for (std::string &word : words) {
        need(*p == ' ', Section::picture);
        const char *end = ++p;
        while (*end && !std::isspace(static_cast<unsigned char>(*end))) ++end;
        need(end != p, Section::picture);
        word.assign(p, end);
        p = end;
      }
      for (int w = 0; w < 3; ++w) makeLower(words[w].data());
      NodeArray *group = sizeGroup(g, pictureSizeOf(words[0].c_str()));
      NodePtr *picture = need(createPictureNode(key.c_str(), words[0].c_str(), words[1].c_str(),
                                                words[2].c_str(), words[3].c_str()));
      if (pushNodeArray(group, picture) != 0) {
        freePictureNode(picture);
        outOfMemory();
      }
    }
  }

  static NodeArray *sizeGroup(FullGuiGraphic &g, int size) {
    const std::string name = "SIZE#" + std::to_string(size);
    if (NodeArray *found = static_cast<NodeArray *>(findNode(g.sizes, name.c_str()))) return found;
    NodeArray *pictures = need(createNodeArray(10));
    NodePtr *group = create_node_ptr(NODE_STATUS_LIST, pictures, name.c_str());
    if (!group || pushNodeArray(g.sizes, group) != 0) {
      freeNodeArray(pictures);
      if (group) freeNodePtr(group, 0);
      outOfMemory();
    }
    return pictures;
  }

  FullGuiDefinition &d_;
  char **lines_;
  std::string path_;
  int total_ = 0;  // lines before the end marker
  int index_ = 0;
  int current_ = 0;  // the line being read, counted from 1
};

void freeSizes(NodeArray *sizes) {
  for (int i = 0; sizes && i <= sizes->last; ++i) {
    NodePtr *group = sizes->items[i];
    auto *pictures = static_cast<NodeArray *>(group->record);
    for (int k = 0; pictures && k <= pictures->last; ++k) freePictureNode(pictures->items[k]);
    freeNodeArray(pictures);
    freeNodePtr(group, 0);
  }
  freeNodeArray(sizes);
}

}  // namespace

std::string fullGuiPath(const char *directory) { return std::string(directory) + "/fullgui.def"; }

bool fullGuiParse(FullGuiDefinition *definition, char **lines, const char *path) {
  return Reader(*definition, lines, path).read();
}

void FullGuiRead(FullGuiDefinition *definition, uint16_t type) {
  const char *directory = GenGuiGetDirectory(static_cast<short>(type));
  if (!definition || !directory) return;
  const std::string path = fullGuiPath(directory);
  char **lines = GenGuiReadFile(path.c_str());
  if (!lines) return;
  fullGuiParse(definition, lines, path.c_str());
  GenGuiReadFile(nullptr);
}

void freePictureNode(NodePtr *node) {
  auto *picture = static_cast<PictureNode *>(node->record);
  Free(picture->file);
  Free(picture);
  node->record = nullptr;
  freeNodePtr(node, 0);
}

void FullGuiFree(FullGuiDefinition *d) {
  if (!d) return;
  for (int i = 0; d->panels && i < d->panelCount; ++i) {
    Free(d->panels[i].firstName);
    Free(d->panels[i].secondName);
  }
  for (int i = 0; d->bars && i < d->barCount; ++i) {
    for (int k = 0; d->bars[i].buttons && k < d->bars[i].count; ++k) {
      FullGuiButton &b = d->bars[i].buttons[k];
      for (char *text : {b.callback, b.picture, b.insensitive, b.armed}) Free(text);
    }
    Free(d->bars[i].buttons);
  }
  for (int i = 0; d->areas && i < d->areaCount; ++i) {
    for (int k = 0; d->areas[i].items && k < d->areas[i].count; ++k) {
      FullGuiStatusItem &item = d->areas[i].items[k];
      for (char *text : {item.key, item.second, item.text}) Free(text);
    }
    Free(d->areas[i].text);
    Free(d->areas[i].items);
  }
  for (int i = 0; d->graphics && i < d->graphicCount; ++i) {
    Free(d->graphics[i].name);
    Free(d->graphics[i].captionFont);
    freeSizes(d->graphics[i].sizes);
  }
  for (void *array : {static_cast<void *>(d->panels), static_cast<void *>(d->bars),
                      static_cast<void *>(d->areas), static_cast<void *>(d->graphics)})
    Free(array);
  const int height = d->height, width = d->width;
  *d = FullGuiDefinition{};
  d->height = height;
  d->width = width;
}
