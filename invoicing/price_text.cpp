// Unit-price texts between the screen and the record. The record keeps whole ten-thousandths;
// a UP prompt of two decimals shows hundredths. At four decimals both ways change nothing.
#include <charconv>
#include <cstdio>
#include <optional>

#include "common/find_pws.h"
#include "invoicing/handlers.h"
#include "invoicing/invoice.h"
#include "platform/basecore/int64.h"
#include "platform/string/quantities.h"

namespace invoicing {
namespace {

constexpr size_t text_limit = 19;
constexpr int64_t places_dropped = 100;  // ten-thousandths per hundredth

// A whole number, with one leading '-', and nothing else.
std::optional<int64_t> whole_number(std::string_view text) {
  if (text.empty()) return std::nullopt;
  int64_t value = 0;
  const auto [end, fault] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (fault != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

bool is_decimal(std::string_view text) {
  size_t at = !text.empty() && text[0] == '-' ? 1 : 0;
  bool digits = false, point = false;
  for (; at < text.size(); ++at) {
    if (text[at] >= '0' && text[at] <= '9') {
      digits = true;
    } else if (text[at] == '.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  return digits;
}

}  // namespace

std::string screen_price_to_record(uint16_t up_decimals, std::string_view text) {
  text = text.substr(0, text_limit);
  if (up_decimals == 4 || !is_decimal(text)) return std::string(text);
  return std::to_string(text::text_scale(text, 2));
}

// Ten-thousandths become hundredths, halves rounded away from zero, so that -1250 gives -13 as
// 1250 gives 13, and short texts ("50", "5") are converted like long ones. A text that is no
// whole number is given as it is.
std::string record_price_to_screen(uint16_t up_decimals, std::string_view text) {
  text = text.substr(0, text_limit);
  std::optional<int64_t> value = whole_number(text);
  if (up_decimals == 4 || !value) return std::string(text);
  return std::to_string(basecore::int64_div(*value, places_dropped));
}

}  // namespace invoicing

namespace {

const char* into_work_text(PWS* task, const std::string& text) {
  invoicing::work_block* const block = task ? invoicing::make_block(*task) : nullptr;
  static thread_local char spare[sizeof invoicing::work_block::price_work_text];
  char* const out = block ? block->price_work_text : spare;
  std::snprintf(out, sizeof spare, "%s", text.c_str());
  return out;
}

uint16_t decimals_of(PWS* task) {
  const invoicing::work_block* const block = task ? invoicing::block_of(*task) : nullptr;
  return block ? block->up_decimals : 2;
}

}  // namespace

const char* zb_getup(PWS* task, const char* text) {
  if (!task) task = find_pws();
  return into_work_text(task,
                        invoicing::screen_price_to_record(decimals_of(task), text ? text : ""));
}

const char* zb_putup(PWS* task, const char* text) {
  if (!task) task = find_pws();
  return into_work_text(task,
                        invoicing::record_price_to_screen(decimals_of(task), text ? text : ""));
}
