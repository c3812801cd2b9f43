/*
 * Fills a C-style info record through chained calls, each returning the builder. Tables hold
 * pointers to rows and strings the builder stores, so those must stay at fixed addresses while the
 * record is read.
 */
#include "Programs/quorlin/motif/tests/general_info_builder.h"

namespace cards {

InfoBuilder &InfoBuilder::colour() {
  info_.color = 1;
  return *this;
}

InfoBuilder &InfoBuilder::duplex() {
  info_.duplex = 1;
  return *this;
}

InfoBuilder &InfoBuilder::serial(std::string serial) {
  info_.serial_number = keep(std::move(serial)).data();
  return *this;
}

InfoBuilder &InfoBuilder::input(uint8_t kind, uint8_t number, uint8_t paper, uint16_t capacity,
                                const char *name) {
  GeneralInput &row = inputRows_.emplace_back();
  row.first = kind;
  // Numbered by position from 1, so the second call gives 2; the number argument goes into third
  // instead.
  row.number = static_cast<uint8_t>(inputRows_.size());
  row.third = number;
  row.fourth = paper;
  row.capacity = capacity;
  row.name = name ? keep(name).data() : nullptr;
  // Once the table is full, further rows are still stored but not linked.
  if (inputs_.count < QN_MAX_INPUTS) inputs_.rows[inputs_.count++] = &row;
  info_.inputs = &inputs_;
  return *this;
}

InfoBuilder &InfoBuilder::output(uint8_t number, uint16_t capacity) {
  GeneralOutput &row = outputRows_.emplace_back();
  row.number = number;
  row.capacity = capacity;
  outputs_.rows[outputs_.count++] = &row;
  info_.outputs = &outputs_;
  return *this;
}

InfoBuilder &InfoBuilder::option(std::string name) {
  options_.names[options_.count++] = keep(std::move(name)).data();
  info_.options = &options_;
  return *this;
}

InfoBuilder &InfoBuilder::supply(uint8_t index, std::string name) {
  GeneralSupply &row = supplyRows_.emplace_back();
  row.number = index;
  row.name = keep(std::move(name)).data();
  supplies_.rows[supplies_.count++] = &row;
  info_.supplies = &supplies_;
  return *this;
}

// Sets the count without adding rows: after two inputs, claimInputs(5) reports five with two
// linked, and a later input() fills slot index 5.
InfoBuilder &InfoBuilder::claimInputs(uint8_t count) {
  inputs_.count = count;
  info_.inputs = &inputs_;
  return *this;
}

}  // namespace cards
