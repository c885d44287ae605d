// The reports a filed order is printed by: the user's setting "PIM" chooses them, each is started
// as a child of the order screen and driven with its keys, one after the other.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "common/gbl.h"
#include "orders/filing.h"
#include "orders/tests/order_fixture.h"
#include "platform/keyentry/get_key.h"
#include "platform/keyentry/key_queue.h"
#include "platform/string/text.h"
#include "sales/print_drive.h"
#include "screen/task/work_space.h"
#include "tests/support/test_clock.h"

namespace {

using namespace orders;

// A report started by the filing: a child task whose queue a thread of its own empties, as its
// screen would, keeping what it took; the accept key closes its window.
struct report_child {
  std::string name;
  int16_t running = 0;
  std::string handover;
  PWS* child = nullptr;
  std::vector<std::string> taken;
  std::mutex lock;
  std::atomic<bool> stop{false};
  std::thread reader;
};

struct OrderPrinting : order_test {
  OrderPrinting() {
    current = this;
    sales::set_report_starter(&OrderPrinting::start_child);
    settings("", "RIGHT 4,27 = 1F\nRIGHT 8,11 = 1\n");
    start();
  }
  ~OrderPrinting() override {
    sales::set_report_starter(nullptr);
    for (auto& report : reports) {
      report->stop = true;
      if (report->reader.joinable()) report->reader.join();
      screen::release_pws(report->child);
    }
    current = nullptr;
  }

  static int start_child(std::string_view name) {
    OrderPrinting& self = *current;
    PWS* const parent = find_pws();
    auto report = std::make_unique<report_child>();
    report->name = std::string(name);
    report->running = parent->report_running;
    report->handover = parent->handover_text;
    report->child = screen::CreatePWS(parent);
    screen::PutPWS(parent);
    if (self.never_starts) {
      self.reports.push_back(std::move(report));
      return 1;
    }
    std::snprintf(report->child->screen_name, sizeof report->child->screen_name, "%s",
                  text::text_upper(name).c_str());
    report->child->host_window = report_window;
    parent->pws_child = report->child;
    if (self.asks_confirmation) report->child->flag_word_8.set(0x400000);
    report_child* const r = report.get();
    r->reader = std::thread([r] {
      while (!r->stop) {
        if (const auto input = keyentry::take_queued_input(*r->child)) {
          const std::scoped_lock guard(r->lock);
          r->taken.push_back(input->text.empty() ? std::to_string(input->number) : input->text);
          if (input->text.empty() && input->number == sales::accept_key) {
            r->child->host_window = window_handle::none;
          }
        } else {
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
      }
    });
    self.reports.push_back(std::move(report));
    return 1;
  }

  // A new order for C100 typed and filed under the setting "PIM" = `options`.
  void file_new(std::string_view options) {
    settings("", join("RIGHT 4,27 = 1F\nRIGHT 8,11 = 1\nPIM = ", options, "\n"));
    put_slot(wb(), dt, "03/15/2026");
    enter(nm, "C100");
    orders::name();
    put_slot(wb(), sd, "03/20/2026");
    type_line("SOY-220", "12", 1);
    orders::file();
  }

  // Each report since `from` as "NAME running HANDOVER: the keys and texts it took".
  texts reports_since(size_t from) {
    texts seen;
    for (size_t k = from; k < reports.size(); ++k) {
      report_child& r = *reports[k];
      const std::scoped_lock guard(r.lock);
      std::string keys;
      for (const std::string& each : r.taken) keys += (keys.empty() ? "" : " ") + each;
      seen.push_back(join(r.name, " ", r.running, " ", r.handover, ":", keys));
    }
    return seen;
  }

  static constexpr window_handle report_window{9};
  static inline OrderPrinting* current = nullptr;
  std::vector<std::unique_ptr<report_child>> reports;
  bool asks_confirmation = true;
  bool never_starts = false;
};

TEST_F(OrderPrinting, ThePimCharactersChooseTheReportsTheirOrderAndTheirKeys) {
  const std::string acknowledgement = "313 Y 319";
  const std::string order_form = "303 303 O 303 ";  // then the form
  const struct {
    const char* options;
    texts reports;
  } cases[] = {
      {"5", {join("IAT185 1 SO1005:", acknowledgement)}},
      {"6", {join("IAT155 1 SO1006:", order_form, "1 313 Y 319")}},
      {"7", {join("IAT155 1 SO1007:", order_form, "2 313 Y 319")}},
      // Whatever the order of the characters: the acknowledgement first, then the forms.
      {"75",
       {join("IAT185 1 SO1008:", acknowledgement),
        join("IAT155 1 SO1008:", order_form, "2 313 Y 319")}},
      {"8", {}},  // an invoice's print: nothing for an order
      {"", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.options);
    const size_t before = reports.size();
    file_new(c.options);
    EXPECT_EQ(reports_since(before), c.reports);
    EXPECT_THAT(shown(), Each(Not(HasSubstr("did not start"))));
    EXPECT_EQ(find_pws(), &task) << "the order screen's own work space is current again";
    EXPECT_EQ(text(qo), "") << "a new order on the screen after the prints";
  }
}

TEST_F(OrderPrinting, YIsTypedOnlyForAReportThatAsksForIt) {
  asks_confirmation = false;
  file_new("56");
  EXPECT_EQ(reports_since(0),
            (texts{"IAT185 1 SO1005:313 319", "IAT155 1 SO1005:303 303 O 303 1 313 319"}));
  shown();
}

TEST_F(OrderPrinting, AStoredOrderNotChangedPrintsNothing) {
  settings("", "RIGHT 4,27 = 1F\nRIGHT 8,11 = 1\nPIM = 567\n");
  show_order("SO1001", false);
  put_slot(wb(), sd, "03/20/2026");
  orders::file();
  EXPECT_THAT(reports, IsEmpty());
  EXPECT_THAT(shown(), IsEmpty());
}

// A report whose screen never comes up is waited for up to its bound (the test's clock plays the
// wait through at once), then named; the next report still runs and the order stays filed.
TEST_F(OrderPrinting, AReportThatNeverStartsEndsAtTheBoundWithItsMessage) {
  never_starts = true;
  {
    test_clock clock;
    file_new("5");
    EXPECT_GE(clock.elapsed_ms, sales::report_start_limit_ms);
  }
  EXPECT_THAT(shown(), Contains("2000000 Report IAT185 did not start"));
  EXPECT_NE(order("SO1005"), 0);
  EXPECT_EQ(find_pws(), &task);
  never_starts = false;
  file_new("6");
  EXPECT_EQ(reports_since(1), (texts{"IAT155 1 SO1006:303 303 O 303 1 313 Y 319"}));
  shown();
}

}  // namespace
