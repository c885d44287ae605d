// The centres a run is restricted to, and the totals of their units.
#include <algorithm>
#include <limits>

#include "common/index_key.h"
#include "platform/batchwork/batchwork.h"
#include "platform/field/field.h"
#include "platform/string/compare.h"
#include "platform/string/quantities.h"
#include "platform/string/text.h"
#include "record/indexes.h"
#include "record/records.h"
#include "statements/buffers.h"
#include "statements/engine.h"

namespace statements {
namespace {

// make_room gets this as its last two arguments at both calls in this file, so the two growth
// arguments stay in step.
constexpr uint32_t centre_step = 20;
constexpr size_t selection_size = 199;
constexpr int unit_places = 4;
constexpr int max_chain = 1000;  // links followed upward; a chain that loops ends there

// An address counts only together with the company it was selected in, since another company's
// database can hold the same number. select_company must already have set current_company.
bool is_selected(const statement_block& block, dma address) {
  return std::any_of(block.selected_centres, block.selected_centres + block.selected_count,
                     [&](const centre_entry& each) {
                       return each.address == address && each.company == block.current_company;
                     });
}

bool append_centre(statement_block& block, dma address) {
  // At 65535 the centre is refused, because one more would wrap a 16-bit count to 0 and lose the
  // list.
  if (block.selected_count == std::numeric_limits<uint16_t>::max()) return false;
  if (!make_room(block.selected_centres, block.selected_capacity, block.selected_count + 1u,
                 centre_step, centre_step)) {
    return false;
  }
  block.selected_centres[block.selected_count++] = {address, block.current_company};
  return true;
}

// Adds one centre's units to the run's totals, slot by slot. The first empty slot ends the centre:
// with slots 1 and 3 filled and 2 empty, only slot 1 counts.
void add_units(statement_block& block, buf_block* centre) {
  for (int u = 1; u <= unit_slots; ++u) {
    const std::string value = field::fld_text(centre, gl_field::units, u);
    if (value.empty()) break;
    // The first label found for a slot stays; later centres add to that total even if they label
    // it differently.
    if (block.unit_label[u][0] == '\0') {
      text::copy_text(block.unit_label[u], unit_label_size,
                      field::fld_text(centre, gl_field::unit_labels, u));
    }
    // Kept 32 bits wide: a total beyond the range stays at its end.
    const int64_t total = int64_t{block.unit_total[u]} + text::text_scale(value, unit_places);
    // Clamped after each centre, not at the end: 2147483000 + 1000 stays at 2147483647, and a
    // following -1000 gives 2147482647.
    block.unit_total[u] = static_cast<int32_t>(std::clamp<int64_t>(
        total, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
  }
}

// Whether a chain of links, from `link` on through number field `through` occurrence 1 of each
// linked record, reaches a centre for which `in` answers true.
bool chain_reaches(int db, dma link, int through, const std::function<bool(dma)>& in) {
  for (int step = 0; link != 0 && step < max_chain; ++step) {
    // Tested before the record is read, so the starting link itself can be the answer.
    if (in(link)) return true;
    const unique_buf linked(record::rcred(db, link));
    if (!linked) return false;
    link = field::fld_num(linked.get(), through, 1);
  }
  return false;
}

}  // namespace

// The centre at `address` is not itself put to `in`; only what its links lead to is. The parent
// chain goes first, then one chain for each summary link up to the first zero.
bool centre_below(int db, dma address, const std::function<bool(dma)>& in) {
  const unique_buf centre(record::rcredf(db, address, ledger_file(db)));
  if (!centre) return false;
  if (chain_reaches(db, field::fld_num(centre.get(), gl_field::parent, 1), gl_field::parent, in)) {
    return true;
  }
  for (int k = 1; k <= field::fld_count_num(centre.get(), gl_field::summary); ++k) {
    const dma link = field::fld_num(centre.get(), gl_field::summary, k);
    if (link == 0) break;
    if (chain_reaches(db, link, gl_field::summary, in)) return true;
  }
  return false;
}

// Needs select_company first, so that account_index belongs to `db`. The zeroed cursor starts
// ahead of the first key, and `visit` ends the walk by answering false.
void walk_centres(const statement_block& block, int db,
                  const std::function<bool(dma, const std::string&)>& visit) {
  index_key cursor{};
  for (dma address = record::ixstep(db, block.account_index, cursor, 1); address != 0;
       address = record::ixstep(db, block.account_index, cursor, 1)) {
    const std::string key = key_text(cursor.data());
    // Under index 1 the key alone tells a centre by its leading dot. Under another index the
    // record has to be read to find that out.
    if (block.account_index_no == 1) {
      if (!key.starts_with('.')) {
        if (text::text_compare(key, ".") > 0) return;  // past the centres
        continue;
      }
    } else if (!description_key_is(db, address, key, true)) {
      continue;
    }
    if (!visit(address, key)) return;
  }
}

void select_centres(statement_block& block) {
  const std::string selection(
      text::text_trim(text_of(block.form, form_field::run_centres, 0, selection_size)));
  // Reset before the early return, so that an empty or "(ALL)" selection leaves no centres of an
  // earlier run.
  block.selected_count = 0;
  if (selection.empty() || selection == "(ALL)") return;
  free_buffer(block.selected_centres, block.selected_capacity);
  if (!make_room(block.selected_centres, block.selected_capacity, centre_step, centre_step,
                 centre_step)) {
    return;
  }
  for (int u = 0; u <= unit_slots; ++u) {
    block.unit_total[u] = 0;
    block.unit_label[u][0] = '\0';
  }
  for (uint16_t company = 1; company <= companies_of_run(block); ++company) {
    if (is_skipped(block, company)) continue;
    const int db = select_company(block, company);
    if (db == 0) continue;
    walk_centres(block, db, [&](dma address, const std::string& key) {
      if (!select_test(selection, key)) return true;
      const unique_buf centre(record::rcredf(db, address, ledger_file(db)));
      if (!centre) return true;  // a record that cannot be read is passed over
      // Listed first, so that a centre that finds no room adds nothing to the unit totals.
      if (!append_centre(block, address)) return false;
      batchwork::show_status(key);
      add_units(block, centre.get());
      return true;
    });
    // A second pass, because a centre may come in the index before the one it is below. Centres
    // added here join the list, but their units are not added to the totals.
    walk_centres(block, db, [&](dma address, const std::string&) {
      const auto selected = [&](dma link) { return is_selected(block, link); };
      // The list is searched first, which avoids a second entry and spares reading the links of a
      // centre already in it.
      if (is_selected(block, address) || !centre_below(db, address, selected)) return true;
      return append_centre(block, address);
    });
  }
}

}  // namespace statements
