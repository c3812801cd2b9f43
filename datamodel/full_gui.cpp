// A printer's graphic-view record and the deep copies of its general
// information.
#include <algorithm>

#include "common_libraries/NLS/message_numbers.h"
#include "common_libraries/NLS/nls.h"
#include "datamodel/printer.h"

namespace {

// Bytes of printer memory per unit the server reports.
constexpr double kMemoryUnit = 64000.0;

template <typename T>
T *newBlock() {
  // The callers count on fields they do not set being zero: copyTable passes over empty rows, and
  // freeGeneralInfo walks copies that were only partly filled.
  auto *block = static_cast<T *>(Malloc(sizeof(T)));
  if (!block) traceMallocFailure();
  return block;
}

// A copy of a table's rows, each made by copyRow; false when one cannot be.
template <typename Table, typename CopyRow>
bool copyTable(const Table *from, Table **to, CopyRow copyRow) {
  if (!from) return true;
  *to = newBlock<Table>();
  if (!*to) return false;
  // The limit comes from the table's own array, so a count larger than the array is cut to its
  // length and no row is read or written past the end.
  constexpr int capacity = sizeof(from->rows) / sizeof(from->rows[0]);
  int count = std::min<int>(from->count, capacity);
  for (int i = 0; i < count; ++i) {
    // An empty row stays empty at the same index, so the rows after it keep their positions.
    if (!from->rows[i]) continue;
    (*to)->rows[i] = copyRow(*from->rows[i]);
    // The partly filled table stays in *to, where the caller's freeGeneralInfo finds and frees it.
    if (!(*to)->rows[i]) return false;
  }
  (*to)->count = static_cast<uint8_t>(count);
  return true;
}

template <typename Row>
Row *copyRowWithName(const Row &from, char *Row::*name) {
  Row *row = newBlock<Row>();
  if (!row) return nullptr;
  *row = from;
  // The assignment above copied the source's name pointer as well. It is replaced by a copy of the
  // text, since otherwise both records would free the same string.
  row->*name = dupstr(from.*name);
  // A source without a name is no failure; only a name that could not be copied is.
  if (from.*name && !(row->*name)) {
    Free(row);
    return nullptr;
  }
  return row;
}

template <typename Table, typename Row>
void freeRows(Table *table, char *Row::*name) {
  if (!table) return;
  // Walks the whole array instead of count, because a table whose copying broke off has rows but
  // no count yet.
  for (auto *row : table->rows) {
    if (!row) continue;
    Free(row->*name);
    Free(row);
  }
  Free(table);
}

bool copyOptions(const GeneralOptionTable *from, GeneralOptionTable **to) {
  if (!from) return true;
  *to = newBlock<GeneralOptionTable>();
  if (!*to) return false;
  int count = std::min<int>(from->count, QN_MAX_OPTIONS);
  for (int i = 0; i < count; ++i) {
    (*to)->names[i] = dupstr(from->names[i]);
    if (from->names[i] && !(*to)->names[i]) return false;
  }
  (*to)->count = static_cast<uint8_t>(count);
  return true;
}

// Appends a feature line while the table has room.
void addFeatureLine(GeneralOptionTable *options, char *line) {
  // Takes over the line in either case: it is stored in the table or freed, so the caller must not
  // use it afterwards.
  if (line && options->count < QN_MAX_OPTIONS)
    options->names[options->count++] = line;
  else
    Free(line);
}

// A memory value of 32 is shown as 32 * 64000 = 2048000. The lines follow the options already
// copied, and when the table fills up the later ones are dropped: with one place left, only the
// memory line gets in.
void addFeatureLines(GeneralInfo *copy, char adapterLine) {
  GeneralOptionTable *options = copy->options;
  addFeatureLine(options,
                 NLSText(msg::QNMemorySize_2622, static_cast<double>(copy->memory) * kMemoryUnit));
  if (adapterLine) addFeatureLine(options, NLSText(msg::QNENA_2624));
  if (copy->duplex) addFeatureLine(options, NLSText(msg::QNDuplex_2625));
  if (copy->color) addFeatureLine(options, NLSText(msg::QNColor_2623));
}

// A deep copy of info with the feature lines; null when memory runs out.
GeneralInfo *copyGeneralInfo(const GeneralInfo *info, char adapterLine) {
  GeneralInfo *copy = newBlock<GeneralInfo>();
  if (!copy) return nullptr;
  copy->color = info->color;
  copy->duplex = info->duplex;
  copy->memory = info->memory;
  copy->name = dupstr(info->name);
  copy->npa_revision = dupstr(info->npa_revision);
  copy->serial_number = dupstr(info->serial_number);
  // A null copy counts as a failure only where the source had a text. The chain stops at the first
  // failure, so the tables after it stay null, and freeGeneralInfo can release the part that was
  // made.
  bool complete =
      (!info->name || copy->name) && (!info->npa_revision || copy->npa_revision) &&
      (!info->serial_number || copy->serial_number) &&
      copyTable(info->inputs, &copy->inputs,
                [](const GeneralInput &r) { return copyRowWithName(r, &GeneralInput::name); }) &&
      copyTable(info->outputs, &copy->outputs,
                [](const GeneralOutput &r) { return copyRowWithName(r, &GeneralOutput::name); }) &&
      copyOptions(info->options, &copy->options) &&
      copyTable(info->supplies, &copy->supplies,
                [](const GeneralSupply &r) { return copyRowWithName(r, &GeneralSupply::name); }) &&
      copyTable(info->print_heads, &copy->print_heads, [](const GeneralPrintHead &r) {
        return copyRowWithName(r, &GeneralPrintHead::description);
      });
  if (!complete) {
    freeGeneralInfo(copy);
    return nullptr;
  }
  // Without an options table in the source there is nowhere to put the feature lines, and none are
  // made.
  if (copy->options) addFeatureLines(copy, adapterLine);
  return copy;
}

}  // namespace

NodePtr *createPrinterFullGUI(const GeneralInfo *info, char adapterLine) {
  PrinterFullGUI *record = newBlock<PrinterFullGUI>();
  if (!record) return nullptr;
  record->pictures = createNodeArray(10);
  if (info) record->info = copyGeneralInfo(info, adapterLine);
  NodePtr *node = nullptr;
  // Missing general information is allowed, but a failed copy of it is not. Any failure leaves
  // node null, so the one test below releases the whole record.
  if (record->pictures && (!info || record->info))
    node = create_node_ptr(NODE_FULL_GUI, record, "Full GUI");
  if (!node) freePrinterFullGUI(record);
  return node;
}

void copyPrinterGeneralInfo(const GeneralInfo *info, PrinterFullGUI *record, char adapterLine) {
  if (!record) return;
  // The old copy goes first, so info must not be the record's own info. If the new copy fails, the
  // record is left with none.
  freeGeneralInfo(record->info);
  record->info = info ? copyGeneralInfo(info, adapterLine) : nullptr;
}

void freePrinterFullGUI(PrinterFullGUI *record) {
  if (!record) return;
  freeNodeArray(record->pictures);
  freeGeneralInfo(record->info);
  Free(record);
}

void freeGeneralInfo(GeneralInfo *info) {
  if (!info) return;
  freeRows(info->inputs, &GeneralInput::name);
  freeRows(info->outputs, &GeneralOutput::name);
  // Goes through all the names and not just count of them, since copyOptions sets count only after
  // the last name is copied.
  if (info->options)
    for (char *name : info->options->names) Free(name);
  Free(info->options);
  freeRows(info->supplies, &GeneralSupply::name);
  freeRows(info->print_heads, &GeneralPrintHead::description);
  Free(info->name);
  Free(info->npa_revision);
  Free(info->serial_number);
  Free(info);
}
