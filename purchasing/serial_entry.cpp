// `zk_serial`: the received quantity of a line turned into one line per serial, lot or location
// number, from the numbers that the clerk types or scans into the sub-screen "zk serial".
#include "purchasing/serial_entry.h"

#include <mutex>
#include <set>
#include <thread>

#include "common/find_pws.h"
#include "common/gbl.h"
#include "common/task_flags.h"
#include "get/aux_records.h"
#include "get/inventory_fields.h"
#include "platform/basecore/object_table.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/keyentry/keyentry.h"
#include "platform/string/text.h"
#include "platform/userprefs/userprefs.h"
#include "purchasing/lines.h"
#include "purchasing/purchasing.h"
#include "purchasing/serial_numbers.h"
#include "record/records.h"
#include "sales/money.h"
#include "screen/prompt/prompt_api.h"
#include "screen/task/screen_start.h"
#include "screen/task/work_space.h"

namespace purchasing {
namespace {

namespace recs = purchasing_records;

constexpr int right_group = 8, right_program = 11;
constexpr uint32_t right_bit = 1;
constexpr uint16_t exit_skip_a = 6, exit_line_removed = 11, exit_skip_b = 12;
constexpr uint32_t on_file_flags = 0x2000000;
constexpr uint32_t short_flags = 0x44;
constexpr uint32_t reminder_flags = 0;
constexpr size_t description_limit = 139;
constexpr int account_link_count = 6;

// Held just while runner is replaced or copied, not while it runs, so an open sub-screen doesn't
// block set_serial_runner.
std::mutex runner_lock;
serial_runner runner;

// The sub-screen runs modally in a child work space of the invoice's task, on a thread of its own
// that ends with it, as the look-ups run their add screens: the invoice's thread waits for it and
// then reads what the child's data record holds.
serial_answer run_serial_screen(PWS& task) {
  keyentry::flush_keys();
  serial_answer answer{};
  // The thread fills this function's answer by reference, which holds because the join comes
  // before the return. Without a child work space or a valid data record the answer stays empty
  // with no button chosen, and the caller then has no numbers to enter.
  std::thread([&task, &answer] {
    PWS* const child = screen::CreatePWS(&task);
    if (!child) return;
    set_flag(*child, in_thread_screen);
    screen::screen(screen::start_flag::by_name | screen::start_flag::modal, 0, 0, serial_screen);
    clear_flag(*child, in_thread_screen);
    buf_block* const left = child->data_record;
    if (!left || !basecore::buf_valid(left)) return;
    answer.price = field::fld_text(left, serial_field::price, 1);
    answer.numbers = field::fld_text(left, serial_field::numbers, 0);
    answer.chosen = chosen_button(left);
  }).join();
  return answer;
}

struct kind_of_button {
  uint16_t aux_kind;
  int link_offset;  // IN + 1, + 2 or + 3
  std::string_view tag;
};

// Any value but the lot and location fields, 0 included, falls to the serial kind.
kind_of_button kind_of(int chosen) {
  if (chosen == serial_field::lot) return {get::aux_kind::lot, 2, ", Lot: "};
  if (chosen == serial_field::location) return {get::aux_kind::location, 3, ", Loc: "};
  return {get::aux_kind::serial, 1, ", S/N: "};
}

// The numbers after the point of the lines' item texts, in capitals.
std::set<std::string> numbers_on_lines(const work_block& block) {
  std::set<std::string> numbers;
  const int lines = lines_on_screen(block);
  for (int line = 1; line <= lines; ++line) {
    const std::string item = text_at(block, in, line);
    // An item text "ABC.s12" gives "S12"; a line without a point is passed over. The capitals let
    // the later duplicate test ignore case.
    const size_t point = item.find('.');
    if (point == std::string::npos) continue;
    numbers.insert(text::text_upper(text::text_trim(std::string_view(item).substr(point + 1))));
  }
  return numbers;
}

void put_item_link(const work_block& block, int offset, int line, dma link) {
  if (has_prompt(block, in)) field::fld_put_num(0, prompt_of(block, in) + offset, line, link);
}

}  // namespace

bool radio_is_chosen(std::string_view text) {
  return text::text_upper(text).find("BLACK") != std::string::npos;
}

int chosen_button(record_selector record) {
  for (const int field : {serial_field::serial, serial_field::lot, serial_field::location}) {
    if (radio_is_chosen(field::fld_text(record, field, 1))) return field;
  }
  return 0;
}

void set_serial_runner(serial_runner replacement) {
  const std::lock_guard hold(runner_lock);
  runner = std::move(replacement);
}

// Asks for the numbers of one line, gives the start line the first accepted number and opens a
// line below for each further one, all with quantity 1. The loop ends when the numbers run out,
// the received quantity is covered or no line can be opened. The invoice is totalled once after
// it, even when no number came in.
void serial_entry_for_line(PWS& task, work_block& block) {
  const int db = task.dataset;
  if (!userprefs::user_right(right_group, right_program, right_bit)) return;
  if (task.exit_code == exit_skip_a || task.exit_code == exit_line_removed ||
      task.exit_code == exit_skip_b)
    return;
  const int start_line = task.cur_line ? task.cur_line : 1;
  const dma item_link = link_at(block, in, start_line);
  if (!item_link) return;

  if (task.cur_prompt) screen::prompt(screen::prompt_flag::values_group, task.cur_prompt);
  const int64_t received = sales::quantity_of(text_at(block, qr, start_line), 0).value_or(0);
  // The division drops a part of a unit, so 2.5 received calls for 2 numbers. A quantity that
  // can't be read counts as 0, and then no number is taken.
  const int64_t wanted = received / one;
  block.serial_line = static_cast<uint16_t>(start_line);
  serial_runner run;
  {
    const std::lock_guard hold(runner_lock);
    run = runner;
  }
  const serial_answer answer = run ? run(task) : run_serial_screen(task);
  task.cur_line = block.serial_line;

  const std::vector<std::string> numbers = expand_serial_numbers(answer.numbers);
  const kind_of_button kind = kind_of(answer.chosen);
  const unique_buf item(
      record::rcredf(db, item_link, gbl().file_tables[db].of(file_kind::inventory).file_number));
  const std::string item_number =
      item ? field::fld_text(item.get(), recs::inventory::number, 1) : std::string();
  // Taken before the start line is rewritten, so each description gets its own tag and number and
  // not those of the line above as well. The cut comes before they are added and so doesn't
  // shorten the number.
  const std::string base = text_at(block, ds, start_line).substr(0, description_limit);

  std::set<std::string> on_lines = numbers_on_lines(block);
  int line = start_line;
  int64_t entered = 0;
  for (const std::string& number : numbers) {
    // A number whose record has a quantity is refused and doesn't count as entered. A record
    // without one is used again through its link, and a number not found leaves that link 0.
    const dma found = get::find_aux(db, number, item_link, kind.aux_kind);
    if (found) {
      const unique_buf on_file(record::rcred(db, found));
      if (on_file && field::fld_num(on_file.get(), recs::inventory_aux::quantity.field,
                                    recs::inventory_aux::quantity.width) > 0) {
        error::msg_show(on_file_flags, "Serial Number " + number + " already has a quantity");
        continue;
      }
    }
    // The insert fails for a number typed twice or already on a line, which is skipped without a
    // message.
    if (!on_lines.insert(text::text_upper(number)).second) continue;
    // The first number too many raises the count before it stops the loop: with 3 wanted and 5
    // typed, the fourth makes entered 4, and the cut after the loop sets it back to the 3 lines
    // filled.
    if (++entered > wanted) break;
    const std::string item_text = item_number + "." + number;
    const std::string description = base + std::string(kind.tag) + number;
    if (entered == 1) {
      put_text(block, qr, "1", line);
      put_text(block, qo, "1", line);
      put_text(block, in, item_text, line);
      // All three links are cleared first, so an old lot link can't stay beside a new serial link.
      for (int offset = 1; offset <= 3; ++offset) put_item_link(block, offset, line, 0);
      put_item_link(block, kind.link_offset, line, found);
      put_text(block, ds, description, line);
      put_text(block, up, answer.price, line);
      // With the amount empty, the extension derives it from the new price. This has to precede
      // the further lines, which copy the finished amount and aren't extended themselves here.
      put_text(block, am, "", line);
      extend_purchase_line(task, line);
      continue;
    }
    if (!open_line(block, line)) {
      // This number got no line, so it leaves the count that the shortage message reports.
      --entered;
      break;
    }
    const int made = line + 1;
    for (const slot s : {qo, qr, up, am, ac}) put_text(block, s, text_at(block, s, line), made);
    put_text(block, in, item_text, made);
    put_link(block, in, item_link, made);
    put_item_link(block, kind.link_offset, made, found);
    put_text(block, ds, description, made);
    // The item's cost and sales accounts go with each of its lines.
    for (const slot s : {pcs, psa}) put_link(block, s, link_at(block, s, line), made);
    if (has_prompt(block, ac)) {
      for (int n = 0; n < account_link_count; ++n) {
        const int prompt = prompt_of(block, ac) + n;
        field::fld_put_num(0, prompt, made, field::fld_num(0, prompt, line));
      }
    }
    line = made;
    task.cur_line = static_cast<uint16_t>(line);
  }
  if (entered > wanted) entered = wanted;

  // No button at all is taken as the serial button, which the sub-screen starts with.
  const bool serials = answer.chosen == serial_field::serial || answer.chosen == 0;
  if (entered < wanted && serials) {
    error::msg_show(short_flags, text::join("You entered only ", entered, " Serial/Lot/Loc Number",
                                            entered == 1 ? "" : "s"));
  }
  if (!serials) {
    error::msg_show(reminder_flags, "Carefully check invoice quantities before you continue.");
  }
  compute_paid_amount(task, db);
  clear_flag(task, goto_prompt);
}

void zk_serial() {
  PWS* const task = find_pws();
  work_block* const block = task ? block_of(*task) : nullptr;
  if (block) serial_entry_for_line(*task, *block);
}

}  // namespace purchasing
