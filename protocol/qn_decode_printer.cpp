// The printer entry of a 1/8 reply: the printer's address, names and types,
// and its general information with five tables. Each block, table and row
// states its length; the decoder reads what it knows of one and goes on at
// its stated end, so that a newer server's longer blocks stay readable.
#include <vector>

#include "protocol/qn_decoders.h"

namespace {

// The general information of the entry being delivered; cleared and filled
// again by every entry.
GeneralInfo info;
GeneralInputTable inputs;
GeneralOutputTable outputs;
GeneralOptionTable options;
GeneralSupplyTable supplies;
GeneralPrintHeadTable print_heads;
std::vector<GeneralInput> input_rows;
std::vector<GeneralOutput> output_rows;
std::vector<GeneralSupply> supply_rows;
std::vector<GeneralPrintHead> print_head_rows;

// The strings of a reply point into its data, which the engine owns and
// which lives until the callback returns.
bool get_text(WireReader &reader, char *&text) {
  const char *inside = nullptr;
  size_t length = 0;
  if (!reader.get_string(inside, length)) return false;
  text = const_cast<char *>(inside);
  return true;
}

// A reader over the next `length` bytes, which the outer reader steps over.
bool take_part(WireReader &reader, size_t length, WireReader &part) {
  const unsigned char *start = reader.position();
  if (!reader.skip(length)) return false;
  part = WireReader(start, length);
  return true;
}

bool read_general_block(WireReader &block) {
  info = GeneralInfo{};
  if (!block.get_byte(info.color) || !block.get_byte(info.duplex) ||
      !block.get_ulong(info.memory) || !get_text(block, info.name) ||
      !get_text(block, info.npa_revision) || !get_text(block, info.serial_number))
    return false;
  info.extra1 = info.extra2 = 255;
  if (block.remaining() >= 1) block.get_byte(info.extra1);
  if (block.remaining() >= 1) block.get_byte(info.extra2);
  return true;
}

bool read_input(WireReader &row, GeneralInput &input) {
  return row.get_byte(input.first) && row.get_byte(input.number) && row.get_byte(input.third) &&
         row.get_byte(input.fourth) && row.get_word(input.capacity) && get_text(row, input.name) &&
         row.get_byte(input.fifth);
}

bool read_output(WireReader &row, GeneralOutput &output) {
  return row.get_word(output.capacity) && get_text(row, output.name) && row.get_byte(output.number);
}

bool read_option(WireReader &row, char *&name) { return get_text(row, name); }

bool read_supply(WireReader &row, GeneralSupply &supply) {
  return row.get_byte(supply.number) && row.get_byte(supply.second) && get_text(row, supply.name);
}

bool read_print_head(WireReader &row, GeneralPrintHead &head) {
  return row.get_byte(head.id) && row.get_byte(head.location) && get_text(row, head.description);
}

// One table: its length word (0: none), its row count, then rows that each
// start with their own length word. Rows beyond the capacity are skipped.
template <typename Row, typename Read>
bool read_table(WireReader &reader, std::vector<Row> &rows, size_t capacity, bool &present,
                Read read) {
  rows.clear();
  present = false;
  // A server that ends the entry before its tables sent none.
  if (reader.remaining() == 0) return true;
  uint16_t length;
  if (!reader.get_word(length)) return false;
  present = length != 0;
  if (!present) return true;
  WireReader table(nullptr, 0);
  uint8_t count;
  if (!take_part(reader, length, table) || !table.get_byte(count)) return false;
  for (unsigned i = 0; i < count; i++) {
    uint16_t row_length;
    WireReader row(nullptr, 0);
    if (!table.get_word(row_length) || !take_part(table, row_length, row)) return false;
    if (rows.size() == capacity) continue;
    Row decoded{};
    if (!read(row, decoded)) return false;
    rows.push_back(decoded);
  }
  return true;
}

template <typename Table, typename Row>
Table *point_rows(Table &table, bool present, std::vector<Row> &rows) {
  if (!present) return nullptr;
  table = Table{};
  table.count = static_cast<uint8_t>(rows.size());
  for (size_t i = 0; i < rows.size(); i++) table.rows[i] = &rows[i];
  return &table;
}

}  // namespace

bool qn_read_address(WireReader &reader, NetAddress &address) {
  if (reader.remaining() < 1) return false;
  uint8_t kind = *reader.position();
  int consumed = reader.get_adapter(address);
  if (consumed > 0) return true;
  // A kind-1 address with another port character is still six bytes.
  return consumed == 0 && kind == QN_ADDRESS_PORT_CHARACTER && reader.skip(6);
}

bool decode_printer_entry(WireReader &reader, PrinterEntry &entry) {
  release_printer_entry();
  entry = PrinterEntry{};
  if (!qn_read_address(reader, entry.address) || !get_text(reader, entry.nickname) ||
      !get_text(reader, entry.description) || !get_text(reader, entry.read_community) ||
      !reader.get_word(entry.printer_type) || !reader.get_word(entry.adapter_type) ||
      !reader.get_word(entry.features) || !get_text(reader, entry.write_community))
    return false;
  uint16_t block_length;
  if (!reader.get_word(block_length)) return false;
  if (block_length == 0) return true;
  WireReader block(nullptr, 0);
  if (!take_part(reader, block_length, block) || !read_general_block(block)) return false;

  bool has_inputs, has_outputs, has_options, has_supplies, has_heads;
  std::vector<char *> option_names;
  if (!read_table(reader, input_rows, QN_MAX_INPUTS, has_inputs, read_input) ||
      !read_table(reader, output_rows, QN_MAX_OUTPUTS, has_outputs, read_output) ||
      !read_table(reader, option_names, QN_MAX_OPTIONS, has_options, read_option) ||
      !read_table(reader, supply_rows, QN_MAX_SUPPLIES, has_supplies, read_supply) ||
      !read_table(reader, print_head_rows, QN_MAX_PRINT_HEADS, has_heads, read_print_head)) {
    release_printer_entry();
    return false;
  }
  info.inputs = point_rows(inputs, has_inputs, input_rows);
  info.outputs = point_rows(outputs, has_outputs, output_rows);
  if (has_options) {
    options = GeneralOptionTable{};
    options.count = static_cast<uint8_t>(option_names.size());
    for (size_t i = 0; i < option_names.size(); i++) options.names[i] = option_names[i];
    info.options = &options;
  }
  info.supplies = point_rows(supplies, has_supplies, supply_rows);
  info.print_heads = point_rows(print_heads, has_heads, print_head_rows);
  entry.general_info = &info;
  return true;
}

void release_printer_entry() {
  input_rows.clear();
  output_rows.clear();
  supply_rows.clear();
  print_head_rows.clear();
  info = GeneralInfo{};
}
