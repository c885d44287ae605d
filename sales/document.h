// What every sales document module (invoices, orders, quotes, order processing) shares of its
// work block and of its handlers: the document on screen, its search, and the family of handlers
// that browse, clear, keep, file, leave and notice the first change.
//
// Nothing here is a module static: each routine takes the module's work space, its state and the
// description of the module.
#pragma once

#include <cstdint>
#include <string_view>

#include "common/buf_block.h"
#include "common/index_descriptor.h"
#include "common/index_key.h"
#include "common/pws.h"
#include "platform/acctutil/documents.h"
#include "platform/search/search.h"
#include "sales/defaults_cache.h"

namespace sales {

inline constexpr size_t handover_text_size = 100;

// The hand-over texts of the work space, kept while a handed-over document is on screen and given
// back when the screen is left.
struct saved_handover {
  char text[handover_text_size];
  char text2[handover_text_size];
  int16_t flag;
};

// Where the search stepper of other programs stands: its own key and record, so that stepping
// never touches the document on screen.
struct document_cursor {
  index_key key;
  dma address;
};

// The document part of a module's work block. Plain data, zeroed with the block.
struct document_state {
  buf_block* loaded_record;  // the stored document on screen; null for a new one
  buf_block* tx_record;      // its ledger transaction
  buf_block* temp_record;    // the prepared key texts of the search
  dma loaded_address;        // 0: the screen holds a new document
  dma tx_address;
  uint16_t change_mode;       // a stored document on screen has been changed, under its record lock
  uint16_t dirty_flag;        // the screen holds edits that are not filed
  uint16_t file_mode;         // 1: file and keep the document on screen
  uint16_t copy_mode;         // 1: the filing copies the document
  uint16_t typed_new_number;  // the clerk typed a number that is no stored document
  uint32_t last_number_check;  // seconds; see `refresh_number`
  search::search_block search_state;
  index_key search_key;  // where the browse and the search stepper stand in the number index
  acctutil::terms_block terms_block;
  document_cursor stepper;  // of the `_mmd` search stepper
  defaults_hold defaults;   // the task's reference of its database's defaults record
  saved_handover handover;  // see `saved_handover`
};

// The prompt and line of a change, and what the first change keeps through the locked re-read.
struct kept_change {
  uint16_t prompt, line;
  int64_t number;
  char text[512];
  int group_prompt;  // first prompt of the kept links; 0 none
  int group_line;    // 0 for a header group
  int group_size;    // links kept after it: 5 for an account group, 1 for a serial
  int64_t links[5];
};

// A module as the family sees it.
struct document_module {
  std::string_view name;          // its module name, for `call_export`
  std::string_view counter_file;  // the file code and counter code of its numbers
  std::string_view counter_code;
  std::string_view copy_question;  // asked by `savefile` at the copy key
  // Its routines.
  document_state& (*state)(void* block);
  void (*browse)(PWS& task, int db, char direction);
  void (*load)(PWS& task, int db);
  void (*reset)(PWS& task, int db);
  void (*file)();
  // Which further links a change at the current prompt keeps (`group_prompt` 0: none).
  void (*links_of_change)(PWS& task, void* block, kept_change& kept);
  // When the module leaves: its own devices, before the locks are looked at. May be null.
  void (*closing)(PWS& task, void* block);
  bool clear_opener_prompt;  // `clear` clears the opener's `opener_prompt` prompt number
  // A change to a stored document keeps the current prompt's whole text (every line) across the
  // locked reload, not only the current line's.
  bool keep_whole_prompt;
};

// The task's block of the module in lib slot `slot`; null when it has none.
void* block_of(PWS& task, size_t slot);

// The family. Each takes the module's block, which is null when the task has none.
void clear_document(PWS& task, void* block, const document_module& module);
void file_and_keep(PWS& task, void* block, const document_module& module);
void quit_document(PWS& task, void* block, const document_module& module);
void note_change(PWS& task, void* block, const document_module& module);

// The next document the filter accepts, stepping the index from the cursor, in a buffer of its
// own that the caller frees; null at the end or when the user interrupts. With `restart` the walk
// begins again.
buf_block* step_documents(int db, index_handle index, int file, document_cursor& cursor,
                          bool restart, bool (*accepts)(buf_block* candidate, int db));

// The counter's next number of the module's documents.
std::string counter_number(PWS& task, const document_module& module);

// Keeps a new document's proposed number current: at most once in `refresh_seconds`, and never
// while a stored document is on screen, the clerk typed a number, or the cursor is on the number.
// Gives the counter's number when it should be shown, else empty.
inline constexpr uint32_t refresh_seconds = 3;
std::string refresh_number(PWS& task, document_state& state, const document_module& module,
                           uint16_t number_prompt, std::string_view shown, uint32_t now_seconds);

// Takes the record that the opening screen handed over, when it is one of `file_name`: its address
// goes into `loaded_address`, the opener's hand-over texts and flag are kept, the document counts
// as unchanged, and true says the caller loads it. The opener's record is cleared whatever it was.
bool take_handover(PWS& task, document_state& document, std::string_view file_name);

// Frees the buffers of the document state that are set, and clears them.
void free_document(document_state& state);

}  // namespace sales
