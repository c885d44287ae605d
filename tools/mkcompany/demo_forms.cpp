/*
 * Turns statement form text into records, stores them in a company database, and writes the demo's
 * company list and its branch's books. Forms go through read_forms and then write_forms; reading
 * needs no database, so a fault in the text is thrown before there is a list to write. The
 * branch's accounts come first, as its transactions link to their addresses.
 */
#include "tools/mkcompany/demo_forms.h"

#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include "platform/statex2/printing/statement_lines.h"
#include "platform/string/text.h"
#include "record/records.h"
#include "tools/mkcompany/embedded_forms.h"
#include "tools/mkcompany/record_editor.h"

namespace mkcompany {
namespace {

void take_forms(std::vector<form_text::form>& forms, std::string_view text,
                std::string_view file_name) {
  form_text::parse_result read = form_text::parse_forms(text, file_name);
  if (!read.fault.empty()) throw std::runtime_error(read.fault);
  // Forms keep their order across files, and names are not compared here; write_forms lets a later
  // form replace an earlier one of the same name.
  for (form_text::form& each : read.forms) forms.push_back(std::move(each));
}

}  // namespace

std::vector<form_text::form> read_forms(const std::vector<std::filesystem::path>& files) {
  std::vector<form_text::form> forms;
  if (files.empty()) {
    for (const auto& [name, text] : embedded_forms()) take_forms(forms, text, name);
    return forms;
  }
  for (const std::filesystem::path& file : files) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // A file that could not be opened shows in the state of the input stream; an empty one passes
    // and goes on to the parser.
    if (!in) throw std::runtime_error(file.string() + " cannot be read.");
    take_forms(forms, text.str(), file.string());
  }
  return forms;
}

void write_forms(int db, const std::vector<form_text::form>& forms) {
  const int file = record::dadfil(db, statex2::form_file);
  require(file != 0);
  for (const form_text::form& each : forms) {
    // A form of the same name gives way.
    while (buf_block* const old = statex2::find_named_record(
               db, statex2::form_file, statex2::form_record::name, each.name)) {
      // The address is taken from the found buffer before that is freed, and the deletion works on
      // the record read again by it.
      const unique_buf locked(record::rcredl(db, ml_dma_of(old)));
      basecore::buf_free(old);
      // A failed deletion must stop here, or the loop would find the same record again without
      // end.
      require(locked && record::rcdel(db, locked.get()));
    }
    record_editor form = record_editor::create(db, statex2::form_file);
    record::rccpy(each.record.get(), form.buffer());
    form.write();
  }
}

void write_demo_company_list(int db) {
  using namespace statex2::company_list_record;
  // Occurrence 1 gets no path, as it stands for the company holding the list.
  record_editor::create(db, statex2::company_list_file)
      .text(list_name, "GROUP")
      .text(name, "(THIS COMPANY)", 1)
      .text(title, "Prairie Farm Supply", 1)
      .text(short_title, "MAIN", 1)
      .text(name, "BRANCH", 2)
      .text(path, "BRANCH.DB", 2)
      .text(title, "Prairie Farm Supply, Branch", 2)
      .text(short_title, "BRANCH", 2)
      .write();
}

void fill_branch(int db) {
  const struct {
    const char *number, *description;
    uint32_t flags;
  } accounts[] = {{"1010", "Branch Checking", 0x400},
                  {"4010", "Branch Sales", 0x10},
                  {"5010", "Branch Cost of Goods Sold", 0x20}};
  // Account number to record address, for the links and the balance changes below; at() throws on
  // a number missing from the table.
  std::map<std::string, dma> ledger;
  for (const auto& [number, description, flags] : accounts) {
    ledger[number] = record_editor::create(db, "GL")
                         .text(1, number)
                         .text(2, description)
                         .header(-20, 4, flags)
                         .write();
  }
  // A sale of 2,000.00 in each month of the year before the demo's, with both balances.
  constexpr int64_t sale = 2'000'00;
  constexpr int journal_source = 6;
  for (int m = 1; m <= 12; ++m) {
    record_editor::create(db, "TRANSACTION")
        .header(-2, 2, text::text_to_date(text::join(m, "/15/2025")))
        .header(-4, 2, journal_source)
        .amount(1, sale, 1)
        .link(3, ledger.at("1010"), 1)
        .amount(1, -sale, 2)
        .link(3, ledger.at("4010"), 2)
        .write();
  }
  // The balances are set directly and must match the loop above: 12 times 2,000.00 is 24,000.00,
  // negative for 4010. Account 5010 has no transactions and is left as created.
  for (const auto& [number, amount] :
       {std::pair{"1010", 12 * sale}, std::pair{"4010", -12 * sale}}) {
    record_editor::change(db, ledger.at(number))
        .header(-8, 8, amount)
        .header(-16, 8, amount)
        .write();
  }
}

}  // namespace mkcompany
