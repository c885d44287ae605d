// A screen whose handlers change it through the prompt API, run headless as `ombrix --screen`
// runs it.
#include "host/screen_run.h"
#include "tests/support/fixtures.h"
#include "tests/support/processes.h"
#include "tests/support/test_module.h"

namespace {

// An order note: the labels mapped at start-up, two prompts hidden before the window exists, a
// quantity whose Enter makes the customer display only and checks the required prompts, and a
// note whose Enter shows the remark again.
std::string order_note_screen() {
  const std::string m = join(test_module_number, ":");
  return join(R"S(screen "ORDERNOTE" 902 flags 0x10
list start )S",
              m, test_handler::map_labels, R"S( arg 1 "NA,NT,ZZ"
list start )S",
              m, test_handler::vanish_label, R"S( arg 1 "RM"
list start )S",
              m, test_handler::vanish_label, R"S( arg 1 "OB"
prompt "MP"
  label "Labels" 10 10 100 20
  value "X(20)" 10 120 200 20
  attr display
prompt "NA"
  label "Customer" 40 10 100 20
  value "X(30)" 40 120 300 20
  attr required
prompt "QT"
  label "Quantity" 70 10 100 20
  value "#####" 70 120 100 20
  list e1 )S",
              m, test_handler::protect_label, R"S( "NA"
  list e1 )S",
              m, test_handler::check_required, R"S(
prompt "NT"
  label "Note" 100 10 100 20
  value "X(40)" 100 120 300 20
  attr required
  list e1 )S",
              m, test_handler::vanish_label, R"S( arg 2 "RM"
prompt "RM"
  label "Remark" 130 10 100 20
  value "X(40)" 130 120 300 20
prompt "OB"
  label "Old field" 160 10 100 20
  value "X(10)" 160 120 100 20
)S");
}

struct PromptApiRuns : task_test {
  PromptApiRuns() {
    register_test_module();
    const std::string screens = path_of("screens");
    std::filesystem::create_directories(screens);
    write_whole_file(join(screens, "/ORDERNOTE.screen"), order_note_screen());
    company = path_of("company");
    EXPECT_EQ(run_program({"mkcompany", "--demo", company}).status, 0);
    EXPECT_EQ(run_program({"mkcompany", "--screens", company, screens}).status, 0);
  }

  std::string company;
};

TEST_F(PromptApiRuns, HandlersHideShowProtectAndCheckThroughThePromptApi) {
  const host::screen_run result =
      host::run_screen(company, "ORDERNOTE", host::parse_key_script("order.script", R"(
type "Green Valley"
key Enter
type "40"
expect 400 "Highlighted field(s) require data"
key Enter
type "Deliver Monday"
key Enter
type "Back door"
key Esc
)"));
  EXPECT_EQ(result.status, host::run_status::ran);
  // The missing ZZ maps to prompt 1; the box sent the cursor from the quantity to the empty note,
  // whose Enter showed the remark again.
  EXPECT_EQ(result.output,
            "start ORDERNOTE worker - parent -\n"
            "box 400 0,0 Highlighted field(s) require data\n"
            "end ORDERNOTE\n"
            "  1 MP 1 = 2 4 1\n"
            "  2 NA 1 = Green Valley\n"
            "  3 QT 1 = 40\n"
            "  4 NT 1 = Deliver Monday\n"
            "  5 RM 1 = Back door\n"
            "  cursor 5 1\n"
            "  hidden 6\n"
            "run: 1 screens, 0 workers, 0 failures\n");
  ASSERT_THAT(result.transcript, SizeIs(1));
  const error::message& box = result.transcript[0];
  EXPECT_EQ(box.kind, error::message_kind::box);
  EXPECT_EQ(box.flags, 0x400u);
  EXPECT_EQ(box.text, "Highlighted field(s) require data");
  EXPECT_EQ(box.row, 0);
  EXPECT_EQ(box.column, 0);
}

}  // namespace
