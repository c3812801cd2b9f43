// The PANEL record: storing the server's panel contents and cutting the
// screens' texts and attributes out of them.
#include <algorithm>
#include <cstring>

#include "common_libraries/NLS/nls.h"
#include "datamodel/gengui_oppanel.h"
#include "datamodel/gengui_panel.h"
#include "datamodel/hooks.h"
#include "datamodel/memory.h"
#include "datamodel/nodes.h"
#include "protocol/qn_response.h"

namespace {

// What the panel's characters 0x80 to 0xFF are shown as.
const unsigned char kPanelCharMap[128] = {
    0xC7, 0xFC, 0xE9, 0xE2, 0xE4, 0xE0, 0xE5, 0xE7,
    0xEA, 0xEB, 0xE8, 0xEF, 0xEE, 0xEC, 0xC4, 0xC5,  // 0x80
    0xC9, 0xE6, 0xC6, 0xF4, 0xF6, 0xF2, 0xFB, 0xF9,
    0xFF, 0xD6, 0xDC, 0xF8, 0xA3, 0xD8, 0xD7, 0x88,  // 0x90
    0xE1, 0xED, 0xF3, 0xFA, 0xF1, 0xD1, 0xAA, 0xBF,
    0xAE, 0x88, 0xBD, 0xBC, 0xA1, 0xAB, 0xBB, 0x88,  // 0xA0
    0x88, 0x88, 0x88, 0x88, 0xC1, 0xC2, 0xC0, 0xA9,
    0x88, 0x88, 0x88, 0x88, 0xA2, 0xA5, 0x88, 0x88,  // 0xB0
    0x88, 0x88, 0x88, 0x88, 0x88, 0xE3, 0xC3, 0x88,
    0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0xA4, 0xF0,  // 0xC0
    0xD0, 0xCB, 0xC8, 0xB9, 0xCD, 0xCE, 0xCF, 0x88,
    0x88, 0x88, 0x88, 0xA6, 0xCC, 0x88, 0xD3, 0xDF,  // 0xD0
    0xD4, 0xD2, 0xF5, 0xD5, 0xB5, 0xFE, 0xDE, 0xDA,
    0xDB, 0xD9, 0xFD, 0xDD, 0xAF, 0xB4, 0xAD, 0xB1,  // 0xE0
    0x88, 0xBE, 0xB6, 0xA7, 0xF7, 0xB8, 0xB0, 0xA8,
    0xB7, 0xB9, 0xB3, 0xB2, 0x88, 0x88, 0x7F, 0x7F,  // 0xF0
};

const char kPleaseWait[] = "Please Wait...";

// The new screen text: length blanks overlaid with what the server sent.
// The server's text holds rows x columns characters; no more is read.
char *newScreenText(int length, const PanelBody &data) {
  // Null means that the type has no screen text or the server sent none; OPparseScreen then shows
  // the waiting text.
  if (length <= 0 || !data.screen) return nullptr;
  char *text = static_cast<char *>(Malloc(static_cast<size_t>(length) + 1));
  if (!text) return nullptr;
  // Covers length bytes only; for the closing NUL in the extra byte the code counts on Malloc.
  std::memset(text, ' ', static_cast<size_t>(length));
  const long sent = static_cast<long>(data.rows) * data.columns;
  // With 2 x 40 characters sent and a length of 100, 80 are copied and 20 blanks remain; with a
  // length of 40 the other 40 are dropped.
  std::memcpy(text, data.screen, static_cast<size_t>(std::min<long>(length, sent)));
  return text;
}

// The new attribute bytes: as many as the type's definition reads, taken
// from what the server sent and padded with zeros (no value) beyond it.
unsigned char *newAttributes(int length, const PanelBody &data) {
  if (length <= 0 || !data.attributes) return nullptr;
  auto *bytes = static_cast<unsigned char *>(Malloc(static_cast<size_t>(length) + 1));
  if (!bytes) return nullptr;
  // The smaller of the two lengths keeps the copy inside both buffers.
  std::memcpy(bytes, data.attributes,
              std::min<size_t>(static_cast<size_t>(length), data.attribute_length));
  return bytes;
}

}  // namespace

NodePtr *CreatePrinterOpPanel(short type) {
  auto *panel = static_cast<PrinterOpPanel *>(Malloc(sizeof(PrinterOpPanel)));
  if (!panel) return nullptr;
  panel->changed = 1;
  panel->printerType = static_cast<uint16_t>(type);
  // Both lengths are fixed here for the life of the record, and CopyPrinterOpPanel sizes its
  // buffers by them. An unknown type gives 0, so no contents are ever stored.
  panel->screenLength = OPgetScrLength(type);
  panel->attributeLength = OPgetAttLength(type);
  NodePtr *node = create_node_ptr(NODE_PANEL, panel, "PANEL");
  // Without a node nothing else holds the record.
  if (!node) Free(panel);
  return node;
}

void CopyPrinterOpPanel(PrinterOpPanel *panel, PanelBody *data, PrinterHost *printer) {
  if (!panel || !data || panel->printerType == 0) return;
  panel->rows = data->rows;
  panel->columns = data->columns;
  panel->lockState = data->lock_state;
  // The old text is freed first and the field takes the new result even when it is null, so it
  // never points to freed memory. Pointers that others took from the old text become invalid.
  Free(panel->screen);
  panel->screen = newScreenText(panel->screenLength, *data);
  Free(panel->attributes);
  panel->attributes = newAttributes(panel->attributeLength, *data);
  panel->changed = 1;
  // Runs once on each fresh text. A mapped character can itself be 0x80 or above, and a second
  // pass would translate it again.
  OPmapPanelText(panel);
  Panel_Lock(panel->lockState, printer);
}

// The table is copied once because callers get a writable pointer; the copy is shared and kept, so
// they must not free it. When memory runs out the next call tries again, and OPmapPanelText leaves
// the high characters as they are.
unsigned char *OPgetCharMap() {
  static unsigned char *map = nullptr;
  if (!map) {
    map = static_cast<unsigned char *>(Malloc(sizeof kPanelCharMap));
    if (map) std::memcpy(map, kPanelCharMap, sizeof kPanelCharMap);
  }
  return map;
}

void OPmapPanelText(PrinterOpPanel *panel) {
  if (!panel || !panel->screen) return;
  const unsigned char *map = std::strcmp(getLanguageVar(), "ja") == 0 ? nullptr : OPgetCharMap();
  // Unsigned access matters: where char is signed, 0x80 and above would be negative and turn into
  // blanks. The loop ends at the first NUL, even one inside the text.
  for (auto *p = reinterpret_cast<unsigned char *>(panel->screen); *p; ++p) {
    if (*p < 0x20)
      *p = ' ';
    else if (*p >= 0x80 && map)
      *p = map[*p - 0x80];
  }
}

// A null or empty span gives an empty string, so null means only that memory ran out.
char *OPparseScreen(char *text, PanelSpan *span) {
  const int length = span && span->length > 0 ? span->length : 0;
  char *result = static_cast<char *>(Malloc(static_cast<size_t>(length) + 1));
  if (!result || length == 0) return result;
  std::memset(result, ' ', static_cast<size_t>(length));
  if (!text || !*text) {
    // A span shorter than the 14 characters cuts the message: length 6 shows "Please".
    std::memcpy(result, kPleaseWait,
                std::min<size_t>(static_cast<size_t>(length), sizeof kPleaseWait - 1));
    return result;
  }
  // Whatever part of the span lies beyond the text stays blank.
  const size_t available = std::strlen(text);
  // With 80 characters of text, offset 70 and length 20, ten characters are copied and ten blanks
  // follow.
  const size_t offset = static_cast<size_t>(span->offset);
  if (offset < available)
    std::memcpy(result, text + offset, std::min(static_cast<size_t>(length), available - offset));
  return result;
}

int *OPparseAttribute(unsigned char *attributes, PanelSpan *span, int n) {
  if (n < 0) n = 0;
  int *values = static_cast<int *>(Malloc(sizeof(int) * static_cast<size_t>(n > 0 ? n : 1)));
  if (!values) return nullptr;
  // All values start at 1, so those beyond the span's length, or without attribute bytes, need no
  // further handling.
  for (int i = 0; i < n; ++i) values[i] = 1;
  if (span && span->length > 0 && attributes) {
    // Limits the writes to n values, but the reads rely on the bytes reaching the span's end, as
    // OPgetAttLength provides for.
    const int count = std::min(span->length, n);
    for (int i = 0; i < count; ++i)
      values[i] = OPlookupAttribute(span, attributes[span->offset + i]);
  }
  return values;
}

int OPlookupAttribute(PanelSpan *span, int raw) {
  // Raw 0 is also the padding of newAttributes, so a pair listed for 0 is never used.
  if (!span || span->count == 0 || !span->pairs || raw == 0) return 1;
  for (int i = 0; i < span->count; ++i)
    if (span->pairs[i][0] == raw) return span->pairs[i][1];
  return 1;
}
