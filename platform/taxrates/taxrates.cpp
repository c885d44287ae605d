/*
 * Finds the rate for a sale by following name records to their customers, taking a tax code from
 * one of them and choosing the row of that code's rate record that applies on the day. The
 * ship-to's code goes before the customer's own. A failure on the way to a row leads to the rate
 * in the System Defaults record, so the caller gets a rate without learning of the failure.
 */
#include "platform/taxrates/taxrates.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "common/customer_record.h"
#include "common/index_key.h"
#include "common/record_layout.h"
#include "platform/basecore/object_table.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/index/index.h"
#include "platform/string/quantities.h"
#include "platform/string/text.h"
#include "record/dictionary.h"
#include "record/indexes.h"
#include "record/records.h"

namespace taxrates {
namespace {

constexpr int defaults_settings = 2;
constexpr int defaults_rate = 11;
constexpr int name_customer_link = 1;

// The customer record of a name record; null when either does not read.
unique_buf customer_of(int db, dma name) {
  // A name of 0 is not read at all, and neither is a customer when the link is 0.
  const unique_buf found(name ? record::rcred(db, name) : nullptr);
  const dma link = found ? field::fld_num(found.get(), name_customer_link, 1) : 0;
  return unique_buf(link ? record::rcred(db, link) : nullptr);
}

// A missing customer and a blank field both give the empty code, which lets the caller try its
// next source in one test.
std::string tax_code_of(const unique_buf& customer) {
  if (!customer) return {};
  return text::text_upper(text::text_trim(field::fld_text(customer.get(), customer::tax_rate, 1)));
}

int64_t defaults_rate_of(int db) {
  const unique_buf defaults(record::rcone(db, defaults_record));
  return defaults
             ? text::text_to_long(field::fld_text(defaults.get(), defaults_settings, defaults_rate))
             : 0;
}

// Goes from file to index to key to record; null when any of these steps finds nothing.
unique_buf rate_record(int db, std::string_view code) {
  const record::definition_place place = record::locate_file(db, file_name);
  if (!place.file_number) return unique_buf(nullptr);
  const index_handle index = indexes::index_open(db, place.file_number, code_index);
  if (!index) return unique_buf(nullptr);
  index_key key{};
  // The key starts as zeros, so a short code is followed by zero bytes; the minimum keeps a long
  // one to `code_length`.
  std::memcpy(key.data(), code.data(), std::min(code.size(), code_length));
  const dma found = record::ixexac(db, index, key);
  // Only the record's address is needed from here on, so the index is released whether or not the
  // code was found.
  basecore::buf_free(index);
  return unique_buf(found ? record::rcredf(db, found, place.file_number) : nullptr);
}

}  // namespace

int64_t get_tax_rate(int db, dma name, dma ship_to, uint16_t day, std::string& work,
                     uint16_t& tax_flag, char* code, size_t size, account_value* account) {
  // The outputs are cleared before any lookup, so that the returns with the default rate leave an
  // empty code and no account.
  work.clear();
  if (account) *account = {};
  if (code && size) code[0] = 0;
  const unique_buf customer = customer_of(db, name);
  // Exemption is read from the customer of `name`, never from the ship-to's. It only sets the
  // flag; the rate is looked up all the same.
  tax_flag =
      customer && !text::text_trim(field::fld_text(customer.get(), customer::tax_exempt, 1)).empty()
          ? 1
          : 0;

  std::string wanted = tax_code_of(customer_of(db, ship_to));
  if (wanted.empty()) wanted = tax_code_of(customer);
  // Cut to the length the key uses, so that the code handed back is the one that was looked up.
  wanted = wanted.substr(0, code_length);
  const unique_buf rates = wanted.empty() ? unique_buf(nullptr) : rate_record(db, wanted);
  if (!rates) return defaults_rate_of(db);

  // The last row on or before the day; rows need not be in order.
  int64_t rate = 0;
  uint16_t best_day = 0;
  bool found = false;
  const int rows = field::fld_count(rates.get(), from_day_field);
  for (int row = 1; row <= rows; ++row) {
    const std::string from_text = field::fld_text(rates.get(), from_day_field, row);
    const uint16_t from = text::text_to_date(text::text_trim(from_text));
    if (!from) {
      // Each bad row overwrites the text, so `work` ends with the message of the last one, even if
      // another row supplies the rate.
      work =
          text::join("Tax code ", wanted, " has a rate without a valid date: \"", from_text, "\"");
      error::msg_show(msg_flags::internal, work);
      continue;
    }
    // For 15 February, rows from 1 March, 1 January and 1 February go thus: March is passed over,
    // January is taken, February replaces it. Of two rows with the same day the later one wins.
    if (from > day || (found && from < best_day)) continue;
    found = true;
    best_day = from;
    rate = text::text_to_long(field::fld_text(rates.get(), rate_field, row));
  }
  // A record whose rows all start after the day, or have no valid date, counts as no record.
  if (!found) return defaults_rate_of(db);

  if (code && size) std::snprintf(code, size, "%s", wanted.c_str());
  if (account) {
    // The account is spread over one field: occurrence 1 is the main account, the levels follow
    // from 2, and 6 is the job.
    account->main = field::fld_num(rates.get(), account_field, 1);
    for (size_t level = 0; level < account_levels; ++level) {
      account->levels[level] = field::fld_num(rates.get(), account_field, 2 + int(level));
    }
    account->job = field::fld_num(rates.get(), account_field, 6);
  }
  return rate;
}

}  // namespace taxrates
