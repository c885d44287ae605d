// A customer's account mask over an account value: the mask's characters replace those of the
// account's number ('?' keeps one, '*' keeps the rest), and the value then names the account of
// the merged number.
#pragma once

#include <string>
#include <string_view>

#include "common/account_value.h"

namespace sales {

// The merged account number of `number` under `mask`; the end of the mask ends it.
std::string masked_number(std::string_view number, std::string_view mask);

// Applies the mask to the value. Nothing changes when the mask is empty, the first link is 0, the
// account cannot be read or the merged number names no account. Otherwise the first link becomes
// the merged account; `text` (at most `size` - 1 characters) becomes the merged number when the
// value has no second link, else the printed value.
void merge_linked_text(int db, account_value& value, std::string_view mask, std::string& text,
                       size_t size);

}  // namespace sales
