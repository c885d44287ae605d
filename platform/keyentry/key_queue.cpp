#include "platform/keyentry/key_queue.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "common/find_pws.h"
#include "common/task_flags.h"
#include "platform/basecore/wait.h"
#include "platform/keyentry/get_key.h"
#include "platform/keyentry/key_codes.h"
#include "platform/keyentry/keyentry.h"
#include "platform/keyentry/mouse_input.h"
#include "platform/keyentry/task_block.h"

namespace keyentry {
namespace {

constexpr uint32_t poll_ms = 1;
constexpr uint32_t queued_wait_ms = 20;  // the longest a waiter sleeps before it looks again

// Wakes the tasks that wait for queued input.
struct arrivals {
  std::mutex lock;
  std::condition_variable arrived;
};

arrivals& queue_arrivals() {
  static auto* const instance = new arrivals;
  return *instance;
}

// Queues `count` entries made by `entry(i)`, all or none.
template <typename Entry>
bool queue_all(PWS& task, size_t count, Entry entry) {
  task_block* const block = block_of(task);
  if (!block) return false;
  const std::scoped_lock guard(block->queue_lock);
  if (count > size_t{queue_capacity} - block->queue_count) return false;
  for (size_t i = 0; i < count; ++i) {
    block->queue[(block->queue_head + block->queue_count) % queue_capacity] = entry(i);
    ++block->queue_count;
  }
  queue_arrivals().arrived.notify_all();
  return true;
}

bool queue_is_empty(task_block& block) {
  const std::scoped_lock guard(block.queue_lock);
  return block.queue_count == 0;
}

bool screen_ends(const PWS& task) {
  return has_flag(task, screen_ending) || has_flag(task, close_screen) || gbl().run_state != 0;
}

}  // namespace

bool take_queued(task_block& block, queued_key& taken) {
  const std::scoped_lock guard(block.queue_lock);
  if (block.queue_count == 0) return false;
  taken = block.queue[block.queue_head];
  block.queue_head = (block.queue_head + 1) % queue_capacity;
  --block.queue_count;
  return true;
}

bool press_key(PWS& task, uint16_t code) {
  // A mouse event put back goes in again where the task last saw the mouse.
  if (is_mouse_event(code)) {
    return queue_all(task, 1, [&](size_t) {
      return queued_key{code, entry_kind::mouse, 0, task.mouse_x, task.mouse_y};
    });
  }
  return queue_all(task, 1, [&](size_t) { return queued_key{code, entry_kind::key, 0, 0, 0}; });
}

bool type_text(PWS& task, std::string_view text) {
  for (const char byte : text)
    if (!is_typable(static_cast<unsigned char>(byte))) return false;
  return queue_all(task, text.size(), [&](size_t i) {
    return queued_key{static_cast<unsigned char>(text[i]), entry_kind::typed, 0, 0, 0};
  });
}

bool press_key(uint16_t code) {
  PWS* const task = find_pws();
  return task && press_key(*task, code);
}

bool type_text(std::string_view text) {
  PWS* const task = find_pws();
  return task && type_text(*task, text);
}

bool wait_input_done(PWS& task) {
  task_block* const block = block_of(task);
  if (!block) return true;
  while (!queue_is_empty(*block)) {
    if (screen_ends(task)) return false;
    basecore::wait_ms(poll_ms);
  }
  return true;
}

bool wait_queued(PWS& task, uint32_t ms) {
  task_block* const block = block_of(task);
  if (!block) return false;
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  arrivals& waiting = queue_arrivals();
  for (;;) {
    if (!queue_is_empty(*block)) return true;
    if (screen_ends(task) || std::chrono::steady_clock::now() >= until) return false;
    std::unique_lock guard(waiting.lock);
    waiting.arrived.wait_for(guard, std::chrono::milliseconds(queued_wait_ms));
  }
}

bool drop_untaken_move(PWS& task) {
  task_block* const block = block_of(task);
  if (!block) return false;
  const std::scoped_lock guard(block->queue_lock);
  if (block->queue_count == 0) return false;
  const queued_key& last =
      block->queue[(block->queue_head + block->queue_count - 1) % queue_capacity];
  if (last.kind != entry_kind::mouse ||
      (last.code != mouse_event::move && last.code != mouse_event::drag)) {
    return false;
  }
  --block->queue_count;
  return true;
}

std::optional<input_event> take_queued_input(PWS& task) {
  task_block* const block = block_of(task);
  queued_key queued{};
  if (!block || !take_queued(*block, queued)) return std::nullopt;
  switch (queued.kind) {
    case entry_kind::typed:
      return input_event{input_kind::text, 0, 0, std::string(1, char(queued.code))};
    case entry_kind::mouse:
      return input_event{input_kind::mouse, queued.code, 0, {}, queued.x, queued.y,
                         (queued.flags & entry_double_click) != 0};
    case entry_kind::key: break;
  }
  return input_event{input_kind::key, queued.code};
}

int flush_keys() {
  interrupt_arm();
  PWS* const task = find_pws();
  if (task_block* const block = task ? block_of(*task) : nullptr) {
    const std::scoped_lock guard(block->queue_lock);
    block->queue_head = block->queue_count = 0;
  }
  return 0;
}

void start_child_block(void* block, const void* parent) {
  start_block(block, static_cast<const task_block*>(parent)->presses_seen);
}

}  // namespace keyentry
