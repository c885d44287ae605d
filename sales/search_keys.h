// What the document screens' search commands share: forgetting the keys at a clear, and a number
// key of a name prompt naming its name record.
#pragma once

#include <cstddef>
#include <string_view>

#include "common/pws.h"
#include "platform/search/search.h"

namespace sales {

// The longest name ID that a number key looks up.
inline constexpr size_t name_id_key_limit = 20;

// At a clear: unless the task keeps its search through this one clear (`keep_search`), every key
// is forgotten and the pick list set up anew; the mark is used up either way.
void clear_search(PWS& task, search::search_block& search);

// After `key_part` gave a part of a name prompt's key: a number key ("=C100", or a list of them)
// names the name record of that ID, which the part then holds as its link.
void link_name_part(search::search_block& search, int db, std::string_view part);

}  // namespace sales
