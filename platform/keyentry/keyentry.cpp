#include "platform/keyentry/keyentry.h"

#include "common/find_pws.h"
#include "platform/basecore/notices.h"
#include "platform/keyentry/task_block.h"
#include "platform/string/text.h"

namespace keyentry {
namespace {

flag_word keys_down;
std::atomic<uint32_t> presses{0};

uint32_t bit_of(key which) { return 1u << static_cast<int>(which); }

task_block* own_block() {
  PWS* pws = find_pws();
  return pws ? block_of(*pws) : nullptr;
}

}  // namespace

void ini_G_input() {
  if (void* const memory = make_library_block(lib_slot::keyentry)) start_block(memory, presses);
}

void set_key_down(key which, bool down) {
  const bool was_down = keys_down.assign(bit_of(which), down);
  if (down && !was_down) ++presses;
}

bool key_is_down(key which) { return keys_down.has(bit_of(which)); }

void interrupt_arm() {
  if (task_block* block = own_block()) block->presses_seen = presses;
}

bool interrupt_requested() {
  const task_block* block = own_block();
  return block && block->presses_seen != presses;
}

}  // namespace keyentry

namespace keyentry {

void set_cursor(cursor_shape shape) {
  basecore::give_notice(text::join("set_cursor(", static_cast<int>(shape), ")"));
}

void input_mode(int mode) { basecore::give_notice(text::join("input_mode(", mode, ")")); }

}  // namespace keyentry
