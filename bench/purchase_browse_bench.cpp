// Finding stored purchase invoices on a copy of the demo company that holds 10,000 filed through
// the screen's `file` (one line of SOY-220 each; every tenth of V200, the others of V100) and one
// of 500 lines: `group` for V200's ("=V200" in NM), `next` over 1,000 invoices, `zk_mmd` over all
// of them, and `load_purchase` of the 500-line invoice. Run by hand: make bench-purchase-browse
// [COUNT=N].
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "common/find_pws.h"
#include "common/gbl.h"
#include "common/purchasing_records.h"
#include "common/task_flags.h"
#include "platform/basecore/object_table.h"
#include "platform/dbselect/dbselect.h"
#include "platform/dbselect/pick_list.h"
#include "platform/error/transcript.h"
#include "platform/field/field.h"
#include "platform/os/directory.h"
#include "platform/string/compare.h"
#include "purchasing/filing.h"
#include "purchasing/lines.h"
#include "purchasing/purchasing.h"
#include "record/indexes.h"
#include "record/records.h"
#include "record/store/bracket.h"
#include "sales/document.h"
#include "screen/prompt/prompt_items.h"
#include "screen/task/company.h"
#include "tools/screen_text/screen_text.h"

namespace {

using clock_type = std::chrono::steady_clock;
using namespace purchasing;

// Written once, at the start of `main`, before anything reads it.
int invoice_count = 10'000;  // or the first argument
constexpr int long_invoice_lines = 500;
constexpr int next_steps = 1'000;
constexpr task_flag quiet_messages{&PWS::flag_word_6, 0x800000};

double seconds_since(clock_type::time_point began) {
  return std::chrono::duration<double>(clock_type::now() - began).count();
}

// Makes the company, writes its settings, opens it and returns its database number. The settings
// file has to be in place and closed before `open_company`, and a failure of the maker or of the
// opening ends the run.
int fresh_company() {
  int error = 0;
  const std::string directory = os::make_private_directory(os::temp_directory(), error);
  const std::string maker = std::string(PROGRAM_DIR) + "/mkcompany --demo " + directory + "/co";
  if (std::system((maker + " >/dev/null").c_str()) != 0) std::abort();
  std::ofstream(directory + "/co/SETTINGS.TXT") << "[BENCH]\nRIGHT 2,20 = CF\nRIGHT 8,11 = 3\n";
  gbl().station.user_name = "BENCH";
  if (!screen::open_company(directory + "/co")) std::abort();
  return dbselect::current_database();
}

// The number is written into a zeroed key with its terminating zero; one longer than the key is
// cut to fit.
dma first_at(int db, file_kind kind, const char* number) {
  index_key key{};
  std::snprintf(reinterpret_cast<char*>(key.data()), key.size(), "%s", number);
  return record::ixbest(db, gbl().file_tables[db].of(kind).index(1), key);
}

// A file that does not open gives an empty text.
std::string invoice_screen_text() {
  std::ifstream file(std::string(SOURCE_DIR) + "/tools/mkcompany/screens/ZK.screen");
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

void enter(PWS& task, const work_block& block, slot s, const char* typed, void (*handler)()) {
  task.cur_prompt = prompt_of(block, s);
  task.cur_line = 1;
  task.last_key = 13;
  task.exit_code = 0;
  text::copy_text(task.input_text, sizeof task.input_text, typed);
  field::fld_put(0, prompt_of(block, s), 1, typed);
  handler();
}

// Files one invoice of `lines` lines of SOY-220 for the vendor; whether it stood.
bool file_one(PWS& task, work_block& block, const char* vendor, int lines, dma soy, dma account,
              dma payable) {
  // The vendor goes through its handler as if typed; the lines below are put straight into the
  // fields, with their item and account links, and so skip the handlers of those prompts.
  enter(task, block, nm, vendor, purchasing::name);
  for (int line = 1; line <= lines; ++line) {
    put_text(block, in, "SOY-220", line);
    put_link(block, in, soy, line);
    put_text(block, ds, "Soybean Seed 220", line);
    put_text(block, qr, "1", line);
    put_text(block, up, "400000", line);
    put_text(block, am, "4000", line);
    put_account_links(block, ac, {account, {}, 0}, line);
  }
  put_account_links(block, tn, {payable, {}, 0}, 1);
  // Matches the sum of the lines' amounts: 4000 for one line, 2000000 for 500.
  put_text(block, zw, std::to_string(4000 * lines));
  purchasing::file();
  // An invoice counts as filed when the document is no longer marked as changed and the filing has
  // set the handover flag. The flag is then cleared, so a later invoice that fails cannot be
  // counted on the strength of this one.
  const bool stood = block.document.dirty_flag == 0 && task.handover_flag == 1;
  task.handover_flag = 0;
  return stood;
}

}  // namespace

int main(int argc, char** argv) {
  // At least 1,001, so that the 1,000 steps of `next` have enough invoices to walk. An argument of
  // 50, or one that is not a number and reads as 0, gives 1,001.
  if (argc > 1) invoice_count = std::max(next_steps + 1, std::atoi(argv[1]));
  const int db = fresh_company();
  record::set_group_syncs(false);  // the filing is the set-up here, not what is measured
  PWS& task = *find_pws();
  task.dataset = static_cast<uint16_t>(db);
  screen_text::parsed_screen parsed = screen_text::parse(invoice_screen_text(), "ZK.screen");
  // The task takes over the record; `parsed` would otherwise free it at the end of `main` while
  // the task still points at it.
  task.screen_record = parsed.record.release();
  task.data_record = record::rctmp();
  std::snprintf(task.screen_name, sizeof task.screen_name, "ZK");
  screen::nullscreenarrays(task.screen_record);
  purchasing::ini();
  // Fetched after `ini`, and kept by reference for the rest of the run.
  work_block& block = *block_of(task);
  task.flag_word_6.set(quiet_messages.mask);
  const dma soy = first_at(db, file_kind::inventory, "SOY-220");
  const dma inventory = first_at(db, file_kind::ledger, "1300");
  const dma payable = first_at(db, file_kind::ledger, "2010");

  const auto began = clock_type::now();
  int filed = 0;
  for (int n = 0; n < invoice_count; ++n) {
    // n = 9, 19, 29 and so on go to V200, which makes 1,000 of the default 10,000.
    filed += file_one(task, block, n % 10 == 9 ? "V200" : "V100", 1, soy, inventory, payable);
  }
  filed += file_one(task, block, "V100", long_invoice_lines, soy, inventory, payable);
  std::printf("set-up: %d invoices filed in %.1f s\n", filed, seconds_since(began));
  // The numbers run from 5001, so 10,000 short invoices take 5001 to 15000 and the long one, filed
  // last, takes 15001. This holds if each filing stood; the comparison after the loads shows when
  // it did not.
  const std::string long_number = std::to_string(5001 + invoice_count);
  const dma long_one = first_at(db, file_kind::purchase_invoice, long_number.c_str());
  error::take_transcript();

  // `group` for V200's: the key "=V200" in NM, the list filled and left without a choice.
  purchasing::clear();
  // `setkey` works on the current prompt, so the prompt and its text are set first. Clearing and
  // setting the key stay outside the timed part.
  task.cur_prompt = prompt_of(block, nm);
  task.cur_line = 1;
  field::fld_put(0, prompt_of(block, nm), 1, "=V200");
  purchasing::setkey();
  auto at = clock_type::now();
  purchasing::group();
  const double group_taken = seconds_since(at);
  const std::vector<dbselect::shown_list> lists = dbselect::take_pick_lists();
  // The last list taken is the one `group` filled; with no list at all the count prints as 0.
  std::printf("group for V200 over %d invoices: %.3f s, %zu rows\n", filed + 1, group_taken,
              lists.empty() ? size_t{0} : lists.back().rows.size());
  error::take_transcript();

  // `next` over 1,000 invoices from the first.
  purchasing::clear();
  at = clock_type::now();
  int stepped = 0;
  for (int n = 0; n < next_steps; ++n) {
    purchasing::next();
    // Counts the steps that left an invoice loaded. The mean below divides by the 1,000 calls, not
    // by this count.
    stepped += block.document.loaded_address != 0 ? 1 : 0;
  }
  const double next_taken = seconds_since(at);
  std::printf("next over %d invoices: %.3f s, %.2f ms each (last shown %s)\n", stepped, next_taken,
              next_taken * 1000 / next_steps, text_at(block, zk).c_str());
  error::take_transcript();

  // `zk_mmd` over all of them.
  purchasing::clear();
  at = clock_type::now();
  int walked = 0;
  // The second argument is 1 for the first call and 0 for those that continue the walk, which ends
  // at a null result. The records belong to the caller, so each is freed here before the next is
  // asked for.
  for (buf_block* next = zk_mmd(task.dataset, 1); next; next = zk_mmd(task.dataset, 0)) {
    ++walked;
    basecore::buf_free(next);
  }
  std::printf("zk_mmd over %d invoices: %.3f s\n", walked, seconds_since(at));

  // `load_purchase` of the 500-line invoice, viewed.
  constexpr int loads = 20;
  at = clock_type::now();
  // `load_purchase` takes the invoice from the block, so its address and the mode are set again
  // before each load. The figure is a mean: 0.5 s over the 20 loads prints as 25 ms.
  for (int n = 0; n < loads; ++n) {
    block.document.loaded_address = long_one;
    block.document.change_mode = 0;
    purchasing::load_purchase(task);
  }
  std::printf("load_purchase of a %d-line invoice (%s): %.2f ms each\n", long_invoice_lines,
              text_at(block, zk).c_str(), seconds_since(at) * 1000 / loads);
  // A mismatch is printed and the exit status stays 0, so the output has to be read to notice it.
  if (text_at(block, zk) != long_number) std::printf("(expected %s)\n", long_number.c_str());
  error::take_transcript();
  // `quit` runs while the document still exists; freeing it comes last.
  purchasing::quit();
  sales::free_document(block.document);
  return 0;
}
