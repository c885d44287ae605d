#include "platform/run/run.h"

#include "platform/basecore/notices.h"
#include "platform/string/text.h"

namespace run {

void run_report(std::string_view name) {
  basecore::give_notice(text::join("run_report(", name, ")"));
}

}  // namespace run
