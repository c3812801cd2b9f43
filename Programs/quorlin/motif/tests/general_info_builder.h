// General information as a printer reports it, built row by row for the
// tests of the graphic view's cards. A table is present once a row is added
// to it; what info() returns lives as long as the builder.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "protocol/qn_response.h"

namespace cards {

class InfoBuilder {
 public:
  InfoBuilder() = default;
  InfoBuilder(const InfoBuilder &) = delete;
  InfoBuilder &operator=(const InfoBuilder &) = delete;

  InfoBuilder &colour();
  InfoBuilder &duplex();
  InfoBuilder &serial(std::string serial);
  // kind, number shown ("Tray 2"), paper-size code, capacity; name null for
  // none.
  InfoBuilder &input(uint8_t kind, uint8_t number, uint8_t paper, uint16_t capacity,
                     const char *name = nullptr);
  InfoBuilder &output(uint8_t number, uint16_t capacity);
  InfoBuilder &option(std::string name);
  InfoBuilder &supply(uint8_t index, std::string name);
  // The input table's count as the printer claims it, whatever rows it has.
  InfoBuilder &claimInputs(uint8_t count);

  GeneralInfo *info() { return &info_; }

 private:
  std::string &keep(std::string text) { return texts_.emplace_back(std::move(text)); }

  GeneralInfo info_{};
  GeneralInputTable inputs_{};
  GeneralOutputTable outputs_{};
  GeneralOptionTable options_{};
  GeneralSupplyTable supplies_{};
  std::deque<GeneralInput> inputRows_;
  std::deque<GeneralOutput> outputRows_;
  std::deque<GeneralSupply> supplyRows_;
  std::deque<std::string> texts_;
};

}  // namespace cards
