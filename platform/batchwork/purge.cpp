/*
 * Purges old documents by calling each listed module's export by name, with the cut-off day as
 * decimal text. `purge_document` then deals with a single document: it reads the record, logs the
 * deletion, deletes and prints, and a step that fails ends it with false. When logging or deleting
 * fails, the record read is given back with `buf_free`.
 */
#include <cstdio>
#include <string>

#include "platform/acctutil/acctutil.h"
#include "platform/basecore/dispatcher.h"
#include "platform/basecore/object_table.h"
#include "platform/batchwork/batchwork.h"
#include "platform/batchwork/purge.h"
#include "record/dictionary.h"
#include "record/records.h"

namespace batchwork {
namespace {

constexpr int deletion_log_mode = 2;

// The modules' purges, by module and export name.
struct module_purge {
  const char* module;
  const char* export_name;
};
constexpr module_purge purges[] = {
    {"_glnzr", "GlnPurgeZR"},
};

void print_line(std::string_view text) {
  // A view need not end in a NUL, so its size goes along as the precision.
  std::printf("%.*s\n", static_cast<int>(text.size()), text.data());
  std::fflush(stdout);
}

}  // namespace

void run_message(int, std::string_view text) { print_line(text); }

bool purge_document(int db, std::string_view number, int, int64_t address, int, int) {
  buf_block* const record = record::rcredl(db, address);
  if (!record) return false;
  const std::string tag = record::dadname(db, address, true);
  // Logged first: a deletion that cannot be logged does not happen.
  if (!acctutil::log_change(record, nullptr, tag, deletion_log_mode) ||
      !record::rcdel(db, record)) {
    basecore::buf_free(record);
    return false;
  }
  print_line("purged " + std::string(number));
  return true;
}

void purge(uint16_t cut_off) {
  const std::string day = std::to_string(cut_off);
  for (const module_purge& each : purges) {
    basecore::call_export(each.module, each.export_name, day.c_str());
  }
}

}  // namespace batchwork
