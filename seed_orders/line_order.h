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
// The order of lines 1 to n as they stand (entry 0 unused), and the lines put in an order: line k
// takes, whole, what line `order[k]` held, in every one of the prompts.
std::vector<int> identity_order(int n);
// The prompts shown again with what they now hold; nothing before the screen has a window.
void repaint_prompts(const PWS& task, const std::vector<uint16_t>& prompts);
void put_lines_in_order(const std::vector<uint16_t>& prompts, const std::vector<int>& order);

}  // namespace seed_orders
