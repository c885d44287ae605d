// The installation's documents: the folders they lie in, the programs that open them and the
// choosing of a file. A program is a plain name in the program directory (`os::start_program`),
// started with the document's path as its one argument and never through a shell.
#pragma once

#include <string>
#include <string_view>

#include "common/export.h"

namespace basecore {

// The settings that name the folders and the viewers.
inline constexpr std::string_view pdf_folder_setting = "PDF FOLDER";
inline constexpr std::string_view pdf_viewer_setting = "PDF VIEWER";
inline constexpr std::string_view picture_folder_setting = "PICTURE FOLDER";
inline constexpr std::string_view picture_viewer_setting = "PICTURE VIEWER";

inline constexpr uint32_t document_refusal_flags = 0x44;
inline constexpr uint32_t file_question_flags = 0x200;

// Fills the global block's folders when a company is opened: "PDF FOLDER" and "PICTURE FOLDER"
// (a relative folder lies in the company's directory), the "PDF VIEWER" program, `data_root` the
// company's directory ending in '/', and `data_folder` empty.
OMBRIX_EXPORT void read_document_folders(const std::string& company_directory);

// The program that opens documents other than PDF files: the setting "PICTURE VIEWER", read when
// asked for (the global block keeps only the PDF viewer).
OMBRIX_EXPORT std::string picture_viewer();

// A stored document name as a path: every '\' becomes '/'; a name beginning with '/' stands as it
// is; otherwise it is the folder and the name with one '/' between them (the name alone without a
// folder).
OMBRIX_EXPORT std::string document_path(std::string_view folder, std::string_view name);

// Whether the path names a regular file that exists.
OMBRIX_EXPORT bool is_regular_file(const std::string& path);

// The file a document line names: `name` in `folder` (`document_path`), else the text as typed in
// the installation's data place (`data_root` and `data_folder` of the global block); empty when
// neither is a regular file.
OMBRIX_EXPORT std::string find_document(std::string_view folder, std::string_view name,
                                        std::string_view typed);

// Opens the document in the program that `viewer` names (the value of the setting
// `setting_name`), not waiting for it. No program set, or none of that name in the program
// directory: "No program is set to open PATH (SETTING)" (0x44). False when nothing was started.
OMBRIX_EXPORT bool open_document(std::string_view viewer, std::string_view setting_name,
                                 const std::string& path);

// Asks for a file: "Choose a file" (0x200), whose answer is the path (a relative answer lies in
// `start_folder` when one is given). An answer naming no regular file gives "File not found: PATH"
// (0x44). The path chosen, empty when none was. `mode` and `extension` are what a windowed
// picker would filter by; the answer is taken as typed.
OMBRIX_EXPORT std::string file_picker(std::string_view start_folder, int mode,
                                      std::string_view extension);

}  // namespace basecore
