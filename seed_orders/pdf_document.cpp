// The PDF documents attached to an order: one path a line of "PDF", chosen with '*' and opened
// in the installation's PDF viewer.
#include <string>

#include "common/gbl.h"
#include "platform/basecore/documents.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/string/text.h"
#include "seed_orders/small_handlers.h"
#include "seed_orders/work_block.h"

namespace seed_orders {
namespace {

constexpr size_t name_limit = 199;
constexpr char pdf_extension[] = ".PDF";
constexpr char pdf_extension_only[] = "PDF";
constexpr int picker_mode = 2;

// The document a line names: in the PDF folder (".PDF" added unless the name holds it in any
// case), else as typed in the installation's data place; empty when neither is a file.
std::string document_of(const std::string& typed) {
  std::string name = typed.substr(0, name_limit);
  if (text::text_upper(name).find(pdf_extension) == std::string::npos) name += pdf_extension;
  return basecore::find_document(gbl().pdf_folder, name, typed);
}

}  // namespace

void PDF() {
  const auto [task, block] = context();
  if (!block) return;
  const uint16_t at = prompt_of(*block, pdf);
  if (!at) return;
  const int line = task->cur_line;
  if (task->prev_prompt == at && task->exit_code == exit_enter && task->last_key == choose_key) {
    const std::string chosen = basecore::file_picker("", picker_mode, pdf_extension_only);
    if (!chosen.empty()) field::fld_ins(0, at, line, chosen);
    return;
  }
  if (task->cur_prompt != at || task->exit_code != exit_open) return;
  const std::string typed(text::text_trim(field::fld_text(0, at, line)));
  if (typed.empty()) return;
  const std::string path = document_of(typed);
  if (path.empty()) {
    error::msg_show(pdf_missing_flags, "PDF file not found");
    return;
  }
  basecore::open_document(gbl().pdf_viewer, basecore::pdf_viewer_setting, path);
}

}  // namespace seed_orders
