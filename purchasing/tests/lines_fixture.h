// The purchase-invoice screen started on the demo company, with the line handlers' messages taken
// as "FLAGS TEXT" and the lines written and read by their slots.
#pragma once

#include <string>
#include <vector>

#include "common/gbl.h"
#include "platform/error/transcript.h"
#include "purchasing/lines.h"
#include "purchasing/tests/purchase_fixture.h"

struct lines_test : purchase_test {
  void SetUp() override {
    gbl().today_date.store(text::text_to_date("02/10/2026"));
    // The screen, and the serial, lot and location numbers.
    settings("", "RIGHT 2,20 = CF\nRIGHT 8,11 = 1\n");
    start();
    error::take_transcript();
  }
  void TearDown() override { shown(); }

  // The messages shown since the last call (not the look-ups' boxes), as "flags text".
  std::vector<std::string> shown() {
    std::vector<std::string> texts;
    for (const error::message& each : error::take_transcript()) {
      if (each.kind != error::message_kind::show && each.kind != error::message_kind::question)
        continue;
      char flags[16];
      std::snprintf(flags, sizeof flags, "%x ", each.flags);
      texts.push_back(flags + each.text);
    }
    return texts;
  }

  // Puts the texts of a line: QO, QR, UP, AD, AM (nullptr leaves one alone).
  void line(int n, const char* ordered, const char* received, const char* price,
            const char* freight = "", const char* amount = "") {
    using namespace purchasing;
    const std::pair<slot, const char*> values[] = {
        {qo, ordered}, {qr, received}, {up, price}, {ad, freight}, {am, amount}};
    for (const auto& [s, value] : values) {
      if (value) put(s, value, n);
    }
  }
};
