// The statement printing side, as far as the statement lines: finds a statement form and a
// company list in the task's database, prepares the engine's block, runs the engine and lists the
// lines it built.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/export.h"
#include "platform/statex2/printing/statement_text.h"

struct buf_block;

namespace statex2 {

// Texts of the statement form records ("FINFORM") and the company lists ("COMPANYLIST").
namespace form_record {
inline constexpr int name = 1;
inline constexpr int title = 2;
}  // namespace form_record
namespace company_list_record {
inline constexpr int name = 1;
inline constexpr int path = 2;
inline constexpr int title = 3;
inline constexpr int short_title = 4;
inline constexpr int list_name = 5;
}  // namespace company_list_record

inline constexpr char form_file[] = "FINFORM";
inline constexpr char company_list_file[] = "COMPANYLIST";

struct statement_request {
  std::string form;                  // the form's name
  std::string companies;             // a company list's name; empty for the task's database
  std::optional<std::string> level;  // the detail level, into prompt 6 of the run's data
  bool progress = false;             // every status text, not only the last
  // The grid instead of the lines: the run's dates for the headings' ranges (text 11), and the
  // leaving out of marked journal entries ("Y" into prompt 37).
  bool grid = false;
  uint16_t from = 0, to = 0;
  bool exclude_marked = false;
  // The printed statement instead: the lines handed out, laid out as text, with the values of
  // prompt 40 by line and the titles for prompts 3 and 4 (the company's when empty).
  bool text = false;
  std::vector<std::pair<int, std::string>> values;
  std::string title, short_title;
};

struct statement_listing {
  enum status_code { listed = 0, failed = 1, refused = 2 } status = listed;
  std::vector<std::string> lines;  // what a run prints, one line each
  std::string refusal;             // why nothing was run, for status 1 and 2
  // The printed statement: its lines, the pages they begin, and the engine's messages and status
  // texts.
  statement_text printed;
  std::vector<std::string> notes;
};

// A record of `file` whose text field `field` is `name` (compared without case); null when the
// file or the record is not there. The caller frees it.
OMBRIX_EXPORT buf_block* find_named_record(int db, const char* file, int field,
                                           std::string_view name);

// Runs the statement for the calling task in its database and lists its lines (or its grid),
// then releases it. A grid that an interrupt or an unread transaction left incomplete says so,
// with status 1.
OMBRIX_EXPORT statement_listing list_statement_lines(const statement_request& request);

}  // namespace statex2
