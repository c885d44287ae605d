// One posting to inventory: the records it changes, held locked from before the first change to
// the end, and the steps that change them in memory. Nothing is written until every step is done.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "common/buf_block.h"
#include "common/record_layout.h"
#include "get/stock_record.h"
#include "platform/basecore/object_table.h"

struct PWS;

namespace get {

struct task_block;

// The serial, lot and location of a movement, and its source value.
struct movement_links {
  int64_t* serial;
  int64_t* lot;
  int64_t* location;
  int64_t source;
};

struct component_record {
  dma address;
  unique_buf record;
};

struct posting {
  PWS& pws;
  task_block& block;
  int db;
  bool preview;         // `stock_preview`: the cost is worked out, nothing is written
  bool failed = false;  // an amount did not fit: nothing is written
  std::vector<component_record> components;  // locked; written before the item

  // a x b / c, rounded; a result that does not fit fails the posting.
  int64_t muldiv(int64_t a, int64_t b, int64_t c);
  int64_t divide(__int128 value, int64_t c);

  // The locked buffer of a component, null when it was passed over.
  buf_block* component(dma address);
};

// The receipt step: a stock row for the quantity at the cost (to which the extra cost is added).
void receive_stock(posting& post, uint32_t flags, int64_t quantity, int64_t& cost, int64_t extra,
                   buf_block* item, std::vector<posting_row>& rows, const movement_links& links);

// The issue step: `quantity` is negative; `cost` is read as the working cost and becomes the unit
// cost of the issue. Serial, lot and location are widened during the call and restored.
void issue_stock(posting& post, uint32_t flags, int64_t& quantity, int64_t& cost, buf_block* item,
                 std::vector<posting_row>& rows, const movement_links& links);

// Issues or returns the components of a composed item in their proportions and gives it their
// cost. Sets the quantity to 0. Returns 1 when components were processed.
uint16_t compose_components(posting& post, int64_t& quantity, int64_t& cost, buf_block* item,
                            const movement_links& links, int component);

// Nets rows of equal cost, links and source whose quantities have opposite signs.
void net_rows(std::vector<posting_row>& rows);

}  // namespace get
