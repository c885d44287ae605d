/*
 * Calls the tag's export first, then records a variant and an answered bit in the shared global
 * block, keeping its other answer bits.
 */
#include "sales/module_answers.h"

#include <cstring>

#include "common/gbl.h"
#include "platform/basecore/dispatcher.h"

namespace sales {
namespace {

constexpr uint16_t version_answered = 0x1;

}  // namespace

void answer_version(std::string_view tag) {
  basecore::call_export(tag, "", "");
  GBL& global = gbl();
  std::strncpy(global.variant_code, "NONE", sizeof global.variant_code - 1);
  global.version_answer |= version_answered;
}

}  // namespace sales
