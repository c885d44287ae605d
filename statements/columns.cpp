// The column headings of a form: which are data columns, what each holds, and the headings that
// only print (copied into the form for the printing side).
#include "platform/acctutil/acctutil.h"
#include "platform/basecore/int64.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/keyentry/keyentry.h"
#include "statements/engine.h"

namespace statements {
namespace {

constexpr size_t flags_size = 199;
constexpr uint32_t message_flags = 0x100C10;
constexpr uint32_t heading_only_kind = 0x1;
constexpr uint32_t balance_kind = 0x2;
constexpr uint32_t period_kind = 0x4;
constexpr int64_t many_columns = 4;  // form field 10 above this: the wide layout

// Where a heading-only heading is copied, by its bit: heading and note fields.
struct heading_group {
  uint32_t bit;
  int heading_field, note_field;
};
constexpr heading_group heading_groups[form_field::heading_only_groups] = {
    {0x1, 4, 5}, {0x2, 6, 7}, {0x4, 60, 61}, {0x8, 62, 63}};

uint8_t sign_default_of(std::string_view flags) {
  if (flags.find('Y') != flags.npos) return 1;
  if (flags.find('Z') != flags.npos) return 2;
  return 0;
}

// Digits '1' to '7' of a source text, as the bits of the source types they admit.
uint8_t source_bits(std::string_view digits) {
  uint8_t bits = 0;
  for (const char c : digits) {
    if (c >= '1' && c <= '7') bits |= static_cast<uint8_t>(1u << (c - '0'));
  }
  return bits;
}

void copy_heading(statement_block& block, int h, uint32_t flags) {
  const std::string heading = field::fld_text(block.form, form_field::heading, h);
  const std::string note = field::fld_text(block.form, form_field::heading_note, h);
  for (const heading_group& group : heading_groups) {
    if (!(flags & group.bit)) continue;
    const int next = field::fld_count(block.form, group.heading_field) + 1;
    field::fld_put(block.form, group.heading_field, next, heading);
    field::fld_put(block.form, group.note_field, next, note);
  }
}

// The part of a line flags text before its first "LEVEL" clause, whose word holds a 'V'.
std::string_view before_levels(std::string_view text) { return text.substr(0, text.find("LEVEL")); }

bool refuse_columns() {
  error::msg_box(message_flags, "A statement form has at most 25 headings and 30 data columns.", 16,
                 10);
  keyentry::flush_keys();
  return false;
}

}  // namespace

bool read_columns(statement_block& block) {
  block.heading_count = 0;
  block.data_column_count = 0;
  block.sign_filters_used = 0;
  block.source_options_used = 0;
  for (uint16_t& column : block.column_of_heading) column = 0;
  int headings = 0;
  while (!field::fld_text(block.form, form_field::heading, headings + 1).empty()) ++headings;
  if (headings > max_form_headings) return refuse_columns();
  // The count first, so that nothing of a form that is too wide is written.
  int data_columns = 0;
  for (int h = 1; h <= headings; ++h) {
    const std::string flags_text = text_of(block.form, form_field::column_flags, h, flags_size);
    const bool dropped =
        text_of(block.form, form_field::column_sources, h).find('0') != std::string::npos;
    if (!(acctutil::flags_from_text(flags_text) & heading_only_bits) && !dropped) ++data_columns;
  }
  if (data_columns > max_data_columns) return refuse_columns();

  for (int h = 1; h <= headings; ++h) {
    const std::string flags_text = text_of(block.form, form_field::column_flags, h, flags_size);
    uint32_t flags = acctutil::flags_from_text(flags_text);
    if (flags & heading_only_bits) {
      block.heading_kind[h] = heading_only_kind;
      copy_heading(block, h, flags);
      continue;
    }
    block.heading_kind[h] &= ~heading_only_kind;
    if (block.heading_kind[h] & balance_kind) {
      flags |= balance_column;
    } else if (block.heading_kind[h] & period_kind) {
      flags |= period_column;
    }
    if (flags & scheduled_column) flags &= ~heading_only_bits;
    if (flags & balance_column) flags &= ~(period_column | heading_only_bits);
    const std::string sources = text_of(block.form, form_field::column_sources, h);
    if (sources.find('0') != sources.npos) continue;  // the next heading takes its place
    column_entry& column = block.columns[block.data_column_count];
    column = {};
    column.flags = flags;
    column.sign_default = sign_default_of(flags_text);
    column.source_options = source_bits(sources);
    column.centre_heading =
        field::fld_text(block.form, form_field::column_centres, h).empty() ? 0 : h;
    column.heading = static_cast<uint8_t>(h);
    block.column_of_heading[h] = ++block.data_column_count;
    if (column.sign_default) block.sign_filters_used = 1;
    if (column.source_options) block.source_options_used = 1;
  }
  block.heading_count = static_cast<uint16_t>(headings);
  if (!block.sign_filters_used) {
    for (int line = 1;; ++line) {
      const std::string flags = field::fld_text(block.form, form_field::line_flags, line);
      if (flags.empty()) break;
      if (before_levels(flags).find_first_of("UV") != std::string_view::npos) {
        block.sign_filters_used = 1;
        break;
      }
    }
  }
  if (!block.source_options_used) {
    const int count = field::fld_count(block.form, form_field::line_sources);
    for (int line = 1; line <= count; ++line) {
      if (!field::fld_text(block.form, form_field::line_sources, line).empty()) {
        block.source_options_used = 1;
        break;
      }
    }
  }
  block.form_flags |= basecore::text_to_int64(field::fld_text(
                          block.form, form_field::column_count_option, 0)) > many_columns
                          ? balance_column
                          : period_column;
  return true;
}

}  // namespace statements
