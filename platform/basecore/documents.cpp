/*
 * Builds the paths of the installation's documents and hands them to viewer programs.
 * read_document_folders must run first, because find_document falls back on the data_root and
 * data_folder that it stores in the global block. Joining goes through document_path, so stored
 * names with backslashes and absolute names follow one rule throughout. Failures in opening or
 * choosing a file are told to the user here, so callers need only test the result.
 */
#include "platform/basecore/documents.h"

#include <sys/stat.h>

#include <algorithm>
#include <vector>

#include "common/gbl.h"
#include "platform/error/messages.h"
#include "platform/os/program.h"
#include "platform/string/text.h"
#include "platform/userprefs/userprefs.h"

namespace basecore {
namespace {

// The value is trimmed, so a setting of blanks counts as not set.
std::string setting(std::string_view key) {
  return std::string(
      text::text_trim(userprefs::user_setting(0, userprefs::installation_scope, key)));
}

std::string with_slashes(std::string_view name) {
  std::string path(name);
  std::ranges::replace(path, '\\', '/');
  return path;
}

// A configured folder: a relative one lies in the company's directory.
std::string folder_in(const std::string& company_directory, std::string_view folder) {
  // An empty folder stays empty; joined to the company's directory it would come out as that
  // directory itself.
  if (folder.empty()) return {};
  return document_path(company_directory, folder);
}

}  // namespace

void read_document_folders(const std::string& company_directory) {
  GBL& global = gbl();
  global.pdf_folder = folder_in(company_directory, setting(pdf_folder_setting));
  global.picture_folder = folder_in(company_directory, setting(picture_folder_setting));
  global.pdf_viewer = setting(pdf_viewer_setting);
  global.data_root = with_slashes(company_directory);
  // An empty directory gets no slash, since "/" would turn relative names into paths from the
  // root.
  if (!global.data_root.empty() && global.data_root.back() != '/') global.data_root += '/';
  global.data_folder.clear();
}

std::string picture_viewer() { return setting(picture_viewer_setting); }

// For example, folder "docs\new" and name "a\b.pdf" give "docs/new/a/b.pdf".
std::string document_path(std::string_view folder, std::string_view name) {
  const std::string path = with_slashes(name);
  if (folder.empty() || path.starts_with('/')) return path;
  std::string joined = with_slashes(folder);
  if (joined.back() != '/') joined += '/';
  return joined + path;
}

bool is_regular_file(const std::string& path) {
  // stat follows symbolic links, so a link to a regular file passes, while a folder does not.
  struct stat file {};
  return !path.empty() && ::stat(path.c_str(), &file) == 0 && S_ISREG(file.st_mode);
}

std::string find_document(std::string_view folder, std::string_view name,
                          std::string_view typed) {
  const std::string in_folder = document_path(folder, name);
  if (is_regular_file(in_folder)) return in_folder;
  const GBL& global = gbl();
  // The inner call puts the typed text under data_folder and the outer one puts that under
  // data_root. A typed text that begins with '/' passes through both unchanged.
  const std::string in_data =
      document_path(global.data_root, document_path(global.data_folder, typed));
  return is_regular_file(in_data) ? in_data : std::string();
}

bool open_document(std::string_view viewer, std::string_view setting_name,
                   const std::string& path) {
  // A path that begins with '-' would reach the program as one of its switches.
  const std::string argument = path.starts_with('-') ? "./" + path : path;
  // The path is one element of the list, so blanks in it do not split it into several arguments.
  const std::vector<std::string> words{std::string(viewer), argument};
  if (viewer.empty() || os::program_is_missing(words)) {
    error::msg_show(document_refusal_flags, text::join("No program is set to open ", path, " (",
                                                       setting_name, ")"));
    return false;
  }
  std::string reason;
  if (!os::start_program(words, reason)) {
    error::msg_show(document_refusal_flags,
                    text::join("The program for ", path, " did not start: ", reason));
    return false;
  }
  return true;
}

std::string file_picker(std::string_view start_folder, int, std::string_view) {
  const std::string answer(
      text::text_trim(error::msg_input(file_question_flags, "Choose a file", 0, 0, "")));
  // An empty answer means that no file was chosen, and gives no message.
  if (answer.empty()) return {};
  const std::string path = document_path(start_folder, answer);
  if (!is_regular_file(path)) {
    error::msg_show(document_refusal_flags, text::join("File not found: ", path));
    return {};
  }
  return path;
}

}  // namespace basecore
