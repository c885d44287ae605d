/*
 * Keeps messages in a transcript, passes them to an observer and finds the answers to questions.
 * An answer is looked for in the script first, then asked of the interactive user, and failing
 * both the caller gets its default. The public functions share one state behind one mutex, which
 * is released before an observer or asker is called, so that these may themselves show messages or
 * change the script.
 */
#include "platform/error/messages.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <memory>
#include <optional>

#include "common/find_pws.h"
#include "platform/error/transcript.h"
#include "platform/string/text.h"

namespace error {
namespace {

struct scripted_answer {
  std::string question, answer;
};

// The mutex guards all the other members.
struct message_state {
  std::mutex mutex;
  std::vector<message> transcript;
  std::vector<scripted_answer> script;
  std::function<void(const message&)> observer;
  // Shared, so that an asker which is still waiting for its user stays alive when set_asker
  // replaces it.
  std::shared_ptr<const asker> user;
  std::map<std::string, std::string, std::less<>> versions;
};

message_state& state() {
  // Never deleted, so that a message shown while static objects are being destroyed still finds
  // its state.
  static auto* const instance = new message_state;
  return *instance;
}

// What the station's user answers; nothing without one.
std::optional<std::string> ask_user(const message& asked) {
  // Only the pointer is copied under the lock. The call may wait long, and an asker that showed a
  // message under the lock would block on itself.
  std::shared_ptr<const asker> user;
  {
    const std::scoped_lock guard(state().mutex);
    user = state().user;
  }
  // set_asker with an empty function stores a pointer that is not null, hence the second test.
  if (!user || !*user) return std::nullopt;
  return (*user)(asked);
}

void show(const message& shown) {
  std::unique_lock guard(state().mutex);
  state().transcript.push_back(shown);
  // A copy, since another thread may replace the observer once the lock is released.
  const auto observer = state().observer;
  guard.unlock();
  if (observer) observer(shown);
}

// The first entry in script order whose text occurs in the question wins and is removed. "Abandon"
// answers "Abandon your changes" once; an entry with an empty question would match any question.
std::optional<std::string> take_answer(const std::string& question) {
  const std::scoped_lock guard(state().mutex);
  const auto entry = std::ranges::find_if(state().script, [&](const scripted_answer& candidate) {
    return question.find(candidate.question) != question.npos;
  });
  if (entry == state().script.end()) return {};
  std::string answer = std::move(entry->answer);
  state().script.erase(entry);
  return answer;
}

// `otherwise` is what a question without an answer gets.
std::optional<std::string> ask(message question, std::string_view otherwise) {
  auto answer = take_answer(question.text);
  if (!answer) answer = ask_user(question);
  // Set only when neither the script nor the user answered.
  question.unexpected = !answer;
  // The kind must be tested too, because the same bit means `detail` in other messages.
  const bool secret = question.kind == message_kind::input && (question.flags & msg_flags::password_entry);
  question.answer = secret ? "***" : answer.value_or(std::string(otherwise));
  // Shown after the answer is known, so that the transcript entry carries it. The caller gets the
  // real answer even where the entry holds "***".
  show(question);
  return answer;
}

}  // namespace

void msg_init() { make_library_block(lib_slot::error); }

void msg_show(uint32_t flags, std::string_view text) {
  const message shown{message_kind::show, flags, std::string(text)};
  // Unlike a question, a message is recorded before the user sees it, as there is no answer to
  // wait for.
  show(shown);
  ask_user(shown);
}

void msg_box(uint32_t flags, std::string_view text, int row, int column) {
  const message shown{message_kind::box, flags, std::string(text), row, column};
  show(shown);
  ask_user(shown);
}

void msg_note(std::string_view text, int row, int column) {
  // A note goes to the transcript and the observer but not to the asker, so it does not wait for
  // the user.
  show({message_kind::note, 0, std::string(text), row, column});
}

bool msg_ask(uint32_t flags, std::string_view question, int row, int column) {
  const auto answer =
      ask({message_kind::question, flags, std::string(question), row, column}, "N");
  // The first letter decides: "y" and "Yes" are yes, an empty answer is no.
  return text::text_upper(answer.value_or("N")).starts_with('Y');
}

bool msg_ask2(uint32_t flags, std::string_view question, int row, int column) {
  return msg_ask(flags, question, row, column);
}

bool msg_ask3(uint32_t flags, int row, int column, std::string_view question) {
  return msg_ask(flags, question, row, column);
}

std::string msg_input(uint32_t flags, std::string_view question, int row, int column,
                      std::string_view allowed) {
  auto answer =
      ask({message_kind::input, flags, std::string(question), row, column}, allowed.substr(0, 1));
  if (!answer) return std::string(allowed.substr(0, 1));
  // An answer made up only of characters that are not allowed comes back empty, not as the
  // default.
  if (!allowed.empty())
    std::erase_if(*answer, [&](char c) { return !text::set_has(allowed, {&c, 1}); });
  return *answer;
}

void version_register(std::string_view version, std::string_view tag) {
  const std::scoped_lock guard(state().mutex);
  // Registering a tag again replaces its version.
  state().versions[std::string(tag)] = version;
}

std::string registered_version(std::string_view tag) {
  const std::scoped_lock guard(state().mutex);
  const auto entry = state().versions.find(tag);
  return entry == state().versions.end() ? "" : entry->second;
}

void fault_filter(const std::exception_ptr& fault) {
  std::string reason = "unknown cause";
  try {
    // Rethrowing is the way to reach the exception's type; what does not derive from
    // std::exception keeps "unknown cause". The pointer must hold an exception.
    std::rethrow_exception(fault);
  } catch (const std::exception& known) {
    reason = known.what();
  } catch (...) {
  }
  msg_show(msg_flags::io_fault, "A task ended with a fault: " + reason);
}

std::vector<message> take_transcript() {
  const std::scoped_lock guard(state().mutex);
  return std::exchange(state().transcript, {});
}

void observe_messages(std::function<void(const message&)> observer) {
  const std::scoped_lock guard(state().mutex);
  state().observer = std::move(observer);
}

void set_asker(asker user) {
  auto shared = std::make_shared<const asker>(std::move(user));
  const std::scoped_lock guard(state().mutex);
  state().user = std::move(shared);
}

void script_answer(std::string question, std::string answer) {
  const std::scoped_lock guard(state().mutex);
  state().script.push_back({std::move(question), std::move(answer)});
}

std::vector<std::string> untaken_answers() {
  const std::scoped_lock guard(state().mutex);
  std::vector<std::string> questions;
  for (const scripted_answer& each : state().script) questions.push_back(each.question);
  return questions;
}

void clear_script() {
  const std::scoped_lock guard(state().mutex);
  state().script.clear();
}

}  // namespace error
