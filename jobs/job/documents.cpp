// The job's documents: the "PDF" prompt names one file a line. '*' (or the open key on an empty
// line) chooses a file; the open key on a line opens its file, a PDF in the installation's PDF
// viewer and any other file in its picture viewer. A viewer is a program of the program directory
// started with the file's path as its one argument and never through a shell, so a stored name
// reaches no command line.
#include <string>

#include "common/find_pws.h"
#include "common/gbl.h"
#include "jobs/job/job.h"
#include "platform/basecore/documents.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/string/text.h"

namespace jobs {
namespace {

constexpr uint16_t exit_enter = 13, exit_open = 33;
constexpr uint16_t choose_key = '*';
constexpr size_t name_limit = 199;
constexpr char pdf_extension[] = ".PDF";
// The picker's modes: 1 starts in the folder given, 2 wherever it last was.
constexpr int picker_in_folder = 1, picker_anywhere = 2;

// The folder of a kind of document: its own, or the other kind's when its own is not set.
std::string folder_of(bool pdf) {
  const GBL& global = gbl();
  const std::string& own = pdf ? global.pdf_folder : global.picture_folder;
  return own.empty() ? (pdf ? global.picture_folder : global.pdf_folder) : own;
}

void choose_file(const PWS& task) {
  const std::string start = folder_of(true);
  const std::string chosen =
      basecore::file_picker(start, start.empty() ? picker_anywhere : picker_in_folder, "");
  if (!chosen.empty()) field::fld_put(0, task.cur_prompt, task.cur_line, chosen);
}

}  // namespace

void open_job_document(std::string_view typed) {
  std::string name(typed.substr(0, name_limit));
  if (name.find('.') == std::string::npos) name += pdf_extension;
  const bool pdf = text::text_upper(name).find(pdf_extension) != std::string::npos;
  const std::string path = basecore::find_document(folder_of(pdf), name, typed);
  if (path.empty()) {
    error::msg_show(warning, "PDF file not found");
    return;
  }
  if (pdf) {
    basecore::open_document(gbl().pdf_viewer, basecore::pdf_viewer_setting, path);
  } else {
    basecore::open_document(basecore::picture_viewer(), basecore::picture_viewer_setting, path);
  }
}

void graphic() {
  const auto [task, block] = context();
  // A click that leaves "PDF" for another prompt ends it with the open key's exit code too; the
  // cursor is then at the clicked prompt, whose text is no document name.
  if (!block || !has_prompt(*block, pdf) || task->cur_prompt != prompt_of(*block, pdf)) return;
  const std::string typed(text::text_trim(field::fld_text(0, task->cur_prompt, task->cur_line)));
  if ((task->exit_code == exit_enter && task->last_key == choose_key) ||
      (task->exit_code == exit_open && typed.empty())) {
    return choose_file(*task);
  }
  if (task->exit_code != exit_open) return;
  open_job_document(typed);
}

}  // namespace jobs
