#include "host/purge_run.h"

#include <cstdio>
#include <string>

#include "platform/host/station.h"
#include "platform/batchwork/purge.h"
#include "platform/string/text.h"
#include "screen/task/company.h"

namespace host {
namespace {

constexpr int ran = 0, cannot_run = 2;

}  // namespace

int run_purge(const std::filesystem::path& company, std::string_view cut_off) {
  const uint16_t day = text::text_to_date(cut_off);
  if (day == 0) {
    std::fprintf(stderr, "ombrix: --purge %.*s is not a date (MM/DD/YYYY)\n",
                 static_cast<int>(cut_off.size()), cut_off.data());
    return cannot_run;
  }
  const station here;
  if (!here.refusal().empty()) return cannot_run;
  if (!screen::open_company(company)) {
    std::fprintf(stderr, "ombrix: %s\n", screen::no_company_reason(company).c_str());
    return cannot_run;
  }
  batchwork::purge(day);
  return ran;
}

}  // namespace host
