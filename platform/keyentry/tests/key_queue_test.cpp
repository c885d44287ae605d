/*
 * Fills a task's key queue through type_text and press_key and empties it through get_key, mostly
 * by way of one shared helper. Typed text and keys keep their order, so text comes back as the
 * input text of the read that ends at the next key. The last case sets two writers against one
 * reader on separate threads.
 */
#include "platform/keyentry/key_queue.h"

#include <thread>

#include "platform/keyentry/get_key.h"
#include "platform/keyentry/key_codes.h"
#include "platform/keyentry/keyentry.h"
#include "platform/keyentry/task_block.h"
#include "tests/support/fixtures.h"

namespace {

using namespace keyentry;
using KeyQueue = task_test;

// Hands get_key an emptied buffer on every call, so the text found afterwards belongs to that
// read. The comma drops the exit code get_key returns and yields last_key, the key that ended the
// read.
uint16_t next_key(PWS& task) {
  task.input_text[0] = '\0';
  task.input_block = {task.input_text, sizeof task.input_text, 1, 0, 0, 0, 0, 0};
  return get_key(task.input_block), task.last_key;
}

TEST_F(KeyQueue, IsBoundedAndQueuesATextWholeOrNotAtAll) {
  // Two places stay free: "bcd" needs three and is refused, while the keys 13 and 9 then fill
  // both. The exact text read back shows that no part of a refused text got in.
  ASSERT_TRUE(type_text(std::string(queue_capacity - 2, 'a')));
  EXPECT_FALSE(type_text("bcd"));
  EXPECT_FALSE(type_text("b\rc")) << "a control byte is no text";
  EXPECT_FALSE(type_text("b\xFE"));
  EXPECT_TRUE(press_key(13));
  EXPECT_TRUE(press_key(task, 9));
  EXPECT_FALSE(press_key(300));
  EXPECT_EQ(next_key(task), 13);
  EXPECT_EQ(std::string(task.input_text), std::string(queue_capacity - 2, 'a'));
  EXPECT_EQ(next_key(task), 9);
}

TEST_F(KeyQueue, FlushEmptiesIt) {
  ASSERT_TRUE(type_text("abc"));
  ASSERT_TRUE(press_key(13));
  EXPECT_EQ(flush_keys(), 0);
  EXPECT_TRUE(wait_input_done(task));
  EXPECT_EQ(next_key(task), 27);
  EXPECT_STREQ(task.input_text, "");
}

TEST_F(KeyQueue, AChildStartsWithAnEmptyQueue) {
  ASSERT_TRUE(press_key(13));
  uint16_t child_key = 0;
  as_other_task([&] {
    PWS* const child = screen::CreatePWS(&task);
    ASSERT_NE(child, nullptr);
    child_key = next_key(*child);
    EXPECT_TRUE(press_key(*child, 9));
    EXPECT_EQ(next_key(*child), 9);
  });
  EXPECT_EQ(child_key, 27);
  EXPECT_EQ(next_key(task), 13);
}

TEST_F(KeyQueue, TheWaitForInputEndsWithTheScreen) {
  const std::pair<const char*, std::function<void(bool)>> enders[] = {
      {"screen_ending", [&](bool on) { assign_flag(task, screen_ending, on); }},
      {"close_screen", [&](bool on) { assign_flag(task, close_screen, on); }},
      {"run_state", [](bool on) { gbl().run_state = on ? run_state_shutdown : run_state_running; }},
  };
  // With a key queued and nobody reading, the wait can end only through the ender.
  ASSERT_TRUE(press_key(13));
  for (const auto& [what, end] : enders) {
    SCOPED_TRACE(what);
    std::thread ender([&] {
      basecore::wait_ms(20);
      end(true);
    });
    EXPECT_FALSE(wait_input_done(task));
    // Joined before the flag is cleared, since a late end(true) would otherwise reach into the
    // next case.
    ender.join();
    end(false);
  }
  EXPECT_EQ(next_key(task), 13) << "the key stays queued";
  EXPECT_TRUE(wait_input_done(task));
}

TEST_F(KeyQueue, TwoTasksDriveAThirdWhileItReads) {
  constexpr int presses = 3000;  // well beyond the queue's capacity
  // An empty queue gives an exit without a key rather than Esc, which would close the screen.
  set_input_source([](PWS&) { return input_event{input_kind::exit_code, 99}; });
  std::atomic<PWS*> reader{nullptr};
  // Plain ints are enough: the reading thread alone touches them until it is joined.
  std::array<int, 2> taken{};
  std::thread reading([&] {
    PWS* const self = find_pws();
    reader = self;
    while (taken[0] + taken[1] < 2 * presses) {
      const uint16_t code = next_key(*self);
      if (code == key_code::f1 || code == key_code::f1 + 1) {
        ++taken[code - key_code::f1];
      } else {
        EXPECT_EQ(code, 0);
        basecore::wait_ms(1);  // the queue ran empty for a moment
      }
    }
  });
  while (!reader) basecore::wait_ms(1);
  const auto drive = [&](uint16_t code) {
    // A full queue refuses the press, so it is repeated until taken; the reader stops only after
    // 6000 keys in all.
    for (int i = 0; i < presses; ++i)
      while (!press_key(*reader, code)) basecore::wait_ms(1);
    EXPECT_TRUE(wait_input_done(*reader));
  };
  std::thread first(drive, key_code::f1), second(drive, key_code::f1 + 1);
  first.join();
  second.join();
  reading.join();
  set_input_source({});
  EXPECT_THAT(taken, ElementsAre(presses, presses));
}

}  // namespace
