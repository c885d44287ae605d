// The dictionary's own two indexes, whose descriptors live in the database header.
#include "platform/index/index.h"
#include "record/dictionary.h"
#include "record/dictionary/definitions.h"
#include "record/indexes.h"
#include "record/io/raw_io.h"
#include "record/lock/key_lock.h"

namespace record {
namespace {

using descriptor_image = std::array<uint8_t, file_header::descriptor_bytes>;

dma root_of(index_handle handle) {
  const std::scoped_lock guard(index_lock);
  return descriptor_of(handle).root;
}

}  // namespace

std::optional<index_descriptor> stored_dictionary_index(int db, int number) {
  descriptor_image stored;
  if ((number != 1 && number != 2) ||
      !obxin(or_current(db), file_header::dictionary_index(number), stored.size(), stored.data())) {
    return std::nullopt;
  }
  return dictionary_descriptor_at(stored.data(), number);
}

std::optional<index_handle> dictionary_index(int db, int number) {
  const index_handle handle = is_open(db) ? slot(db).dictionary_indexes[number - 1] : nullptr;
  // A root of 0 means that this station has not seen the index built. Any other root is trusted
  // without a look at the header, so callers that need another station's latest change use
  // `reload_dictionary_index`.
  if (!handle || root_of(handle) != 0) return handle;

  return reload_dictionary_index(db, number);  // another station may have made it since
}

std::optional<index_handle> reload_dictionary_index(int db, int number) {
  const index_handle handle = slot(db).dictionary_indexes[number - 1];
  const auto stored = stored_dictionary_index(db, number);
  if (!stored) return std::nullopt;
  // This is an optional that holds null, which says that the index does not exist; the empty
  // optional above says that the header could not be read.
  if (stored->root == 0) return nullptr;
  ixredefine(handle, *stored);
  return handle;
}

bool build_dictionary_index(int db, int number) {
  const write_lock lock(db, dictionary_file);
  const auto before = lock ? stored_dictionary_index(db, number) : std::nullopt;
  if (!before) return false;
  const index_handle handle = slot(db).dictionary_indexes[number - 1];

  // The index is built through a separate draft, and the slot's own handle takes the result over
  // only once the header holds it. If the build or the header write fails, `handle` still has its
  // former descriptor.
  index_descriptor index = dictionary_descriptor(number);
  index.root = before->root;
  const unique_buf draft(indexes::make_handle(index));
  if (!draft || !ixbuild(db, draft.get())) return false;
  descriptor_image stored;
  encode_descriptor(descriptor_of(draft.get()), stored.data());
  if (!write_header(db, file_header::dictionary_index(number), stored)) return false;
  ixredefine(handle, descriptor_of(draft.get()));
  return true;
}

bool ensure_dictionary(int db) {
  const write_lock lock(db, dictionary_file);
  if (!lock) return false;
  for (int number : {1, 2}) {
    // This is asked under the lock. When two stations open a new database together, the second one
    // waits, then finds the first one's root in the header and does not build again.
    const auto handle = dictionary_index(db, number);
    if (!handle || (!*handle && !build_dictionary_index(db, number))) return false;
  }
  return true;
}

bool while_defining(int db, int file, const std::function<bool()>& change) {
  // Both locks are held before `change` runs and until it has returned; if either is refused, it
  // does not run at all.
  const key_lock dictionary(db, lock_key::file_indexes(dictionary_file));
  if (!dictionary) return false;
  const write_lock lock(db, file);
  return lock && change();
}

}  // namespace record
