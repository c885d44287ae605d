// The recommendation screen on the north 80's corn (80 acres, Field Corn, harvest 09/30/2026),
// applied on 06/15/2026 with a dilution of 20 gallons, ready for chemical lines; records to add
// labels and recommendations of the crop.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "advisory/tests/advice_fixture.h"
#include "common/recommendation_records.h"

struct chemical_lines : advice_test {
  void SetUp() override;

  // Leaves the prompt at the line with the text typed and the exit code, running its handler.
  void leave(advisory::slot s, std::string_view typed, void (*handler)(), int line = 1,
             uint16_t exit = 1, uint16_t key = 13);
  // The messages since the last call, each as "KIND FLAGS TEXT" with the flags in hexadecimal;
  // a question ends in " -> ANSWER".
  std::vector<std::string> shown();

  // A label of a chemical (by name), valid for the plants given, written with the edit.
  dma make_label(std::string_view id, std::string_view chemical, std::vector<dma> plants,
                 const std::function<void(buf_block*)>& edit = nullptr);
  dma chemical(std::string_view name) const { return find("CHEM", name); }
  dma label_of(std::string_view id) const { return find("LABEL", id); }
  // A recommendation of the crop, newest first in the crop's list, with its lines (label, rate).
  dma add_recommendation(const std::vector<std::pair<dma, std::string>>& lines, uint32_t flags = 0,
                         std::string_view applied = "06/10/2026", std::string_view completed = "");
  // Puts an address first into the crop's list.
  void list_first(dma address);

  dma crop = 0, corn = 0, soybeans = 0;
};
