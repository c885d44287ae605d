// The pallet-tag list of an order at the site that ships on tagged pallets: the units of each
// line on whole pallets, the rests gathered onto mixed pallets, each pallet numbered with a tag
// of the counter "zr"/"pt" that ends in a mod-10 check digit. The list is stored in text field 48;
// its items are separated by ';', each being a tag, then pairs of line number and units, all
// separated by ','.
#pragma once

#include <string>
#include <vector>

#include "common/buf_block.h"
#include "seed_orders/work_block.h"

namespace seed_orders {

inline constexpr char pallet_item_separator = ';';

// The customer chains the rule treats apart (installation settings): "PALLET SINGLE UNIT CHAINS"
// (up to four names, ';' between them), "PALLET PARCEL CHAIN", "PALLET DOUBLE MIX CHAIN".
struct pallet_chains {
  std::vector<std::string> single_unit;  // matched at the start of the address line
  std::string parcel;                    // matched anywhere in it
  std::string double_mix;                // matched anywhere in it
};
pallet_chains read_pallet_chains();

// One line's part of the pallets: its number, its whole units and the units on one pallet.
struct pallet_line {
  int line = 0;
  int64_t units = 0;
  int64_t per_pallet = 1;
};

// The items of the lines: whole pallets "k,p", then a rest r as "k,r" when p is 18 and r at least
// 16, else as a partial pallet "k,r,Ip".
std::vector<std::string> pallet_items(const std::vector<pallet_line>& lines);
// The partial pallets gathered onto mixed pallets of `mix` (1 or 2) times their size: each full
// one in the place of its first part, the rest packed by fill at the end of the list.
std::vector<std::string> mix_pallets(std::vector<std::string> items, int mix);
// The first tag of a base number: its third character '1' ('0' with single units) and its last
// digit the check digit of those before it. The base is padded with zeros to five characters.
std::string first_tag(std::string base, bool single_units);
// The tag after a tag: the serial between the third character and the check digit raised by one
// (growing by a digit when it carries over), then the check digit.
std::string next_tag(const std::string& tag);

// The rule as filing runs it, on the source's "PT" and lines, into text field 48 of the target.
void post_pallet_tags(const work_block& pass, int db, buf_block* source, buf_block* target);

}  // namespace seed_orders
