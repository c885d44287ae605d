/*
 * Prepares a crop, plant and dilution on the recommendation screen and writes extra labels and
 * recommendations straight into the database. SetUp must run first, because crop, corn and
 * soybeans are used by the later calls. New recommendations are written and then linked at the
 * head of the crop's list, while leave plays a prompt and shown turns the resulting messages into
 * comparable text.
 */
#include "advisory/tests/chemical_line_fixture.h"

#include <cstdio>

#include "common/gbl.h"
#include "common/task_flags.h"
#include "platform/dbselect/pick_list.h"
#include "platform/field/field.h"
#include "platform/string/compare.h"
#include "platform/string/text.h"
#include "record/dictionary.h"
#include "record/records.h"

namespace rr = recommendation_records;

void chemical_lines::SetUp() {
  gbl().today_date.store(text::text_to_date("06/15/2026"));
  start();
  // The crop handler fills the plant link of the block, so corn can be read only after this call.
  enter(advisory::cr, "MILLER-N80-CORN", advisory::crop);
  put(advisory::di, "20");
  put(advisory::am, "G");
  crop = find("CROP", "MILLER-N80-CORN");
  corn = block().plant_link;
  soybeans = find("PLANT", "Soybeans");
  // Entering the crop may leave messages and lists behind. Both are dropped so that a test starts
  // with none.
  error::take_transcript();
  dbselect::take_pick_lists();
}

// Differs from enter in two ways: the caller chooses the exit code, and goto_prompt is cleared
// first, so a set flag afterwards comes from this handler.
void chemical_lines::leave(advisory::slot s, std::string_view typed, void (*handler)(), int line,
                           uint16_t exit, uint16_t key) {
  task.cur_prompt = prompt(s);
  task.cur_line = static_cast<uint16_t>(line);
  task.last_key = key;
  task.exit_code = exit;
  text::copy_text(task.input_text, sizeof task.input_text, typed);
  field::fld_put(0, prompt(s), line, typed);
  gbl().lookup_result.store(1);
  clear_flag(task, goto_prompt);
  handler();
}

// A question with flags 0x400 and text T, answered Y, becomes "ask 400 T -> Y". Whatever is
// neither a question nor a box, notes included, is shown as "show".
std::vector<std::string> chemical_lines::shown() {
  std::vector<std::string> texts;
  for (const error::message& each : error::take_transcript()) {
    char flags[16];
    std::snprintf(flags, sizeof flags, "%X", each.flags);
    const char* const kind = each.kind == error::message_kind::question ? "ask"
                             : each.kind == error::message_kind::box    ? "box"
                                                                        : "show";
    std::string line = text::join(kind, " ", flags, " ", each.text);
    if (each.kind == error::message_kind::question) line += " -> " + each.answer;
    texts.push_back(line);
  }
  return texts;
}

dma chemical_lines::make_label(std::string_view id, std::string_view chemical_name,
                               std::vector<dma> plants,
                               const std::function<void(buf_block*)>& edit) {
  buf_block* const made = record::rcalc(db, record::dadfil(db, "LABEL"));
  field::fld_put(made, rr::label::id, 1, id);
  field::fld_put_num(made, rr::label::chem_link, 1, chemical(chemical_name));
  // Plants are stored from occurrence 1 in the order given, so plants[0] goes to occurrence 1. The
  // edit runs after this and can override any field set here.
  for (size_t n = 0; n < plants.size(); ++n) {
    field::fld_put_num(made, rr::label::plants, static_cast<int>(n + 1), plants[n]);
  }
  if (edit) edit(made);
  const dma address = record::rcwrt(db, made);
  basecore::buf_free(made);
  EXPECT_NE(address, 0);
  return address;
}

dma chemical_lines::add_recommendation(const std::vector<std::pair<dma, std::string>>& lines,
                                       uint32_t flags, std::string_view applied,
                                       std::string_view completed) {
  namespace rec = rr::recommendation;
  buf_block* const made = record::rcalc(db, record::dadfil(db, "ADVISORY"));
  // One line applied on 06/10/2026 gives the number "T1-06/10/2026". Two calls with the same count
  // of lines and the same date give the same number.
  field::fld_put(made, rec::number, 1, text::join("T", lines.size(), "-", applied));
  field::fld_put_num(made, rec::crop_link, 1, crop);
  for (size_t n = 0; n < lines.size(); ++n) {
    const int line = static_cast<int>(n + 1);
    field::fld_put_num(made, rec::label_links, line, lines[n].first);
    field::fld_put(made, rec::rate, line, lines[n].second);
  }
  field::fld_put_num(made, rec::flags.field, rec::flags.width, flags);
  field::fld_put_num(made, rec::app_date.field, rec::app_date.width, text::text_to_date(applied));
  field::fld_put_num(made, rec::completion_date.field, rec::completion_date.width,
                     text::text_to_date(completed));
  const dma address = record::rcwrt(db, made);
  basecore::buf_free(made);
  EXPECT_NE(address, 0);
  // The crop's list holds addresses, so the record must be written before it can be linked.
  list_first(address);
  return address;
}

// Inserting at position 1 moves the older addresses back. After adding A and then B, the list
// starts with B, A.
void chemical_lines::list_first(dma address) {
  change(crop, [&](buf_block* record) {
    field::fld_ins_num(record, rr::crop::recommendations, 1, address);
  });
}
