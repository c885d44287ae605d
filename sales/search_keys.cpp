/*
 * Drops a screen's search keys at a clear, and turns a name ID given as a key into a link to its
 * name record through an index of the name file.
 */
#include "sales/search_keys.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "common/gbl.h"
#include "common/index_key.h"
#include "common/pick_list.h"
#include "sales/document_flags.h"
#include "platform/string/text.h"
#include "record/indexes.h"

namespace sales {
namespace {

constexpr uint16_t name_found = 8;  // `value_kind`: the part's link is a name record

}  // namespace

void clear_search(PWS& task, search::search_block& search) {
  if (!has_flag(task, keep_search)) {
    search::search_clear(search);
    if (task.pick_list) task.pick_list->pick_flags &= ~pick_list_set_up;
  }
  clear_flag(task, keep_search);
}

void link_name_part(search::search_block& search, int db, std::string_view part) {
  if (search.current_kind != search::id_key && search.current_kind != search::list_key) return;
  // The cut keeps the copy within 20 characters: a part of 25 is looked up by its first 20, and a
  // shorter one leaves zeros behind it in the key.
  const std::string wanted = text::text_upper(part).substr(0, name_id_key_limit);
  index_key exact{};
  std::memcpy(exact.data(), wanted.data(), wanted.size());
  const index_handle names = gbl().file_tables[db].of(file_kind::name).index(1);
  // With no index or no exact match, the part and `value_kind` stay as they were.
  if (const dma found = names ? record::ixexac(db, names, exact) : 0) {
    search::set_part_link(search, found);
    search.value_kind = name_found;
  }
}

}  // namespace sales
