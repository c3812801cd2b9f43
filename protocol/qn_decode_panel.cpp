// The operator panel of a 2/7 reply: in format 100 text lines laid into a
// screen of rows x columns and the states of up to 50 LEDs; in any other
// format the raw screen and attribute bytes.
#include <cstring>
#include <vector>

#include "protocol/qn_decoders.h"

namespace {

constexpr uint16_t TEXT_FORMAT = 100;
// A larger screen is no panel's; refuse it rather than fill memory with blanks.
constexpr size_t MAX_SCREEN_CELLS = 65536;

std::vector<char> screen_text;
unsigned char led_states[1 + QN_MAX_LEDS];

bool decode_raw_screen(WireReader &reader, PanelBody &panel, size_t cells) {
  if (cells) {
    panel.screen = const_cast<char *>(reinterpret_cast<const char *>(reader.position()));
    if (!reader.skip(cells)) return false;
  }
  uint8_t marker;
  if (!reader.get_byte(marker) || marker == 1 || reader.remaining() == 0) return true;
  panel.attributes = const_cast<unsigned char *>(reader.position());
  panel.attribute_length = static_cast<uint32_t>(reader.remaining());
  return true;
}

// Line i goes to the start of row i, cut to the row; lines beyond the rows
// are read and left out.
bool decode_text_screen(WireReader &reader, PanelBody &panel, size_t cells) {
  if (cells > MAX_SCREEN_CELLS) return false;
  screen_text.assign(cells + 1, ' ');
  screen_text[cells] = '\0';
  uint16_t lines;
  if (!reader.get_word(lines)) return false;
  for (unsigned i = 0; i < lines; i++) {
    const char *text;
    size_t length;
    if (!reader.get_string(text, length)) return false;
    if (i >= panel.rows) continue;
    memcpy(&screen_text[i * panel.columns], text, length < panel.columns ? length : panel.columns);
  }
  panel.screen = screen_text.data();
  return true;
}

bool decode_leds(WireReader &reader, PanelBody &panel) {
  uint16_t count;
  if (!reader.get_word(panel.lock_state) || !reader.get_word(count)) return false;
  if (count > QN_MAX_LEDS) count = 0;
  uint32_t blink[QN_MAX_LEDS], lit[QN_MAX_LEDS];
  for (unsigned i = 0; i < count; i++)
    if (!reader.get_ulong(blink[i])) return false;
  for (unsigned i = 0; i < count; i++)
    if (!reader.get_ulong(lit[i])) return false;
  led_states[0] = static_cast<unsigned char>(count);
  for (unsigned i = 0; i < count; i++) led_states[1 + i] = lit[i] ? (blink[i] ? 2 : 1) : 0;
  panel.attributes = led_states;
  panel.attribute_length = 1u + count;
  return true;
}

}  // namespace

bool decode_panel(WireReader &reader, PanelBody &panel) {
  panel = PanelBody{};
  if (!reader.get_word(panel.format) || !reader.get_word(panel.second) ||
      !reader.get_word(panel.rows) || !reader.get_word(panel.columns))
    return false;
  size_t cells = size_t{panel.rows} * panel.columns;
  if (panel.format != TEXT_FORMAT) return decode_raw_screen(reader, panel, cells);
  if (cells && !decode_text_screen(reader, panel, cells)) return false;
  return decode_leds(reader, panel);
}
