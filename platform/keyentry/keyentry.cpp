#include "platform/keyentry/keyentry.h"

#include "common/find_pws.h"

namespace keyentry {
namespace {

struct input_block {
  uint32_t presses_seen;
};
static_assert(sizeof(input_block) <= lib_slot::keyentry.size);

flag_word keys_down;
std::atomic<uint32_t> presses{0};

uint32_t bit_of(key which) { return 1u << static_cast<int>(which); }

input_block* own_block() {
  PWS* pws = find_pws();
  return pws ? static_cast<input_block*>(pws->lib_slots[lib_slot::keyentry.position]) : nullptr;
}

}  // namespace

void ini_G_input() {
  if (make_library_block(lib_slot::keyentry)) interrupt_arm();
}

void set_key_down(key which, bool down) {
  const bool was_down = keys_down.assign(bit_of(which), down);
  if (down && !was_down) ++presses;
}

bool key_is_down(key which) { return keys_down.has(bit_of(which)); }

void interrupt_arm() {
  if (input_block* block = own_block()) block->presses_seen = presses;
}

bool interrupt_requested() {
  const input_block* block = own_block();
  return block && block->presses_seen != presses;
}

int flush_keys() {
  interrupt_arm();
  return 0;
}

}  // namespace keyentry
