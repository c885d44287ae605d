// The reports a filed order is printed by: the user's setting "PIM" chooses them, each is started
// as a child of the order screen and driven with its keys, one after the other.
#include <vector>

#include "common/gbl.h"
#include "orders/filing.h"
#include "orders/tests/order_fixture.h"
#include "sales/print_drive.h"
#include "tests/support/report_children.h"
#include "tests/support/test_clock.h"

namespace {

using namespace orders;

struct OrderPrinting : order_test, report_children {
  OrderPrinting() {
    current = this;
    sales::set_report_starter(&OrderPrinting::start_child);
    settings("", "RIGHT 4,27 = 1F\nRIGHT 8,11 = 1\n");
    start();
  }
  ~OrderPrinting() override {
    sales::set_report_starter(nullptr);
    current = nullptr;
  }

  static int start_child(std::string_view name) { return current->begin_report(name); }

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

  texts reports_since(size_t from) { return since(from); }

  static inline OrderPrinting* current = nullptr;
};

TEST_F(OrderPrinting, ThePimCharactersChooseTheReportsTheirOrderAndTheirKeys) {
  const std::string acknowledgement = "313 Y 319";
  const std::string order_form = "303 303 O 303 ";  // then the form
  const struct {
    const char* options;
    texts reports;
  } cases[] = {
      {"5", {join("IAT185 1 SO1011:", acknowledgement)}},
      {"6", {join("IAT155 1 SO1012:", order_form, "1 313 Y 319")}},
      {"7", {join("IAT155 1 SO1013:", order_form, "2 313 Y 319")}},
      // Whatever the order of the characters: the acknowledgement first, then the forms.
      {"75",
       {join("IAT185 1 SO1014:", acknowledgement),
        join("IAT155 1 SO1014:", order_form, "2 313 Y 319")}},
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
            (texts{"IAT185 1 SO1011:313 319", "IAT155 1 SO1011:303 303 O 303 1 313 319"}));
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
  EXPECT_NE(order("SO1011"), 0);
  EXPECT_EQ(find_pws(), &task);
  never_starts = false;
  file_new("6");
  EXPECT_EQ(reports_since(1), (texts{"IAT155 1 SO1012:303 303 O 303 1 313 Y 319"}));
  shown();
}

}  // namespace
