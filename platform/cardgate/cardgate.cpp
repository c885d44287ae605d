#include "platform/cardgate/cardgate.h"

#include <atomic>

namespace cardgate {
namespace {

thread_local bool ready = false;
std::atomic<settings_source> source{nullptr};

}  // namespace

void set_settings_source(settings_source given) { source.store(given); }

void card_init() {
  const settings_source settings = source.load();
  const card_settings card = settings ? settings() : card_settings{};
  ready = !card.merchant_id.empty() && !card.user_id.empty();
}

bool card_ready() { return ready; }

}  // namespace cardgate
