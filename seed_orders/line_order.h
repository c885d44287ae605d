// The handlers that put the seed order's lines in order and turn the screen's pages.
#pragma once

#include <cstdint>
#include <vector>

#include "common/pws.h"
#include "seed_orders/work_block.h"

namespace seed_orders {

// Exported handlers.
void ResortVariety();
void SortLines();
void NextPage();

// The prompts that make one line of the screen, each once, in prompt order.
std::vector<uint16_t> line_prompts_of(const PWS& task, const work_block& block);
// Lines a and b exchanged whole: the texts and the number values of every one of the prompts.
void exchange_lines(const std::vector<uint16_t>& prompts, int a, int b);

}  // namespace seed_orders
