// The schedule rows and their screens: the row screens run as children of the job screen and
// read and write its prompts; the row is the job screen's `saved_cur_line`.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/find_pws.h"
#include "common/task_flags.h"
#include "jobs/job/tests/job_fixture.h"
#include "platform/field/field.h"
#include "platform/string/compare.h"
#include "record/records.h"
#include "screen/task/work_space.h"

using namespace jobs;

namespace {

constexpr uint16_t link_prompt = 3, text_prompt = 4, description_prompt = 2;

struct job_schedules : job_test {
  void SetUp() override {
    start();
    ASSERT_NE(block_of(task), nullptr);
    shown();
  }
  void TearDown() override {
    if (child) {
      screen::PutPWS(child);
      basecore::buf_free(std::exchange(child->data_record, nullptr));
      screen::PutPWS(&task);
      screen::release_pws(child);
    }
  }
  // A row screen opened from the job screen at the row.
  void open_row_screen(int row) {
    task.saved_cur_line = static_cast<uint16_t>(row);
    child = screen::CreatePWS(&task);
    ASSERT_NE(child, nullptr);
    child->pws_parent = &task;
    child->dataset = task.dataset;
    child->data_record = record::rctmp();
    child->cur_prompt = 1;
    screen::PutPWS(&task);
  }
  // Runs a handler as the row screen.
  void in_child(void (*handler)()) {
    screen::PutPWS(child);
    handler();
    screen::PutPWS(&task);
  }
  std::string child_text(uint16_t prompt, int line) const {
    return field::fld_text(child->data_record, prompt, line);
  }
  int64_t child_link(uint16_t prompt, int line) const {
    return field::fld_num(child->data_record, prompt, line);
  }
  void child_put(uint16_t prompt, int line, std::string_view text, int64_t link) const {
    field::fld_put(child->data_record, prompt, line, text);
    field::fld_put_num(child->data_record, prompt, line, link);
  }
  // The job screen's links of a schedule prompt from one occurrence to another.
  std::vector<int64_t> links(slot s, int from, int to) const {
    std::vector<int64_t> all;
    for (int n = from; n <= to; ++n) all.push_back(field::fld_num(0, prompt(s), n));
    return all;
  }
  PWS* child = nullptr;
};

TEST_F(job_schedules, SavingARowOfFiveLessTwoLeavesThreeLinksAndZeros) {
  const std::vector<dma> five{find("NAME", "E100"), find("NAME", "C100"), find("NAME", "E200"),
                              find("NAME", "C200"), find("NAME", "V100")};
  // Row 1 holds one employee; row 2 the five.
  put_link(sem, find("NAME", "V200"), 1);
  for (int j = 0; j < 5; ++j) put_link(sem, five[static_cast<size_t>(j)], 51 + j);
  open_row_screen(2);
  in_child(LoadScheduleEmp);
  for (int j = 0; j < 5; ++j) {
    EXPECT_EQ(child_link(link_prompt, j + 1), five[static_cast<size_t>(j)]) << j;
  }
  EXPECT_EQ(child_text(link_prompt, 1), "E100");
  EXPECT_EQ(child_text(text_prompt, 1), "Anna Larsen");
  EXPECT_EQ(child_text(link_prompt, 5), "V100");
  EXPECT_EQ(child_text(text_prompt, 5), "Prairie Seed Growers");
  EXPECT_EQ(child_text(link_prompt, 6), "");
  // The clerk empties lines 2 and 4; the rows after a gap move up, none is lost.
  child_put(link_prompt, 2, "", 0);
  child_put(link_prompt, 4, "", 0);
  in_child(SaveScheduleEmp);
  std::vector<int64_t> expected(50, 0);
  expected[0] = five[0];
  expected[1] = five[2];
  expected[2] = five[4];
  EXPECT_EQ(links(sem, 51, 100), expected);
  EXPECT_EQ(links(sem, 1, 2), (std::vector<int64_t>{find("NAME", "V200"), 0}));
  EXPECT_EQ(schedule_row_text(task, block(), sem, 2), "E100, Anna Larsen + more...");
}

TEST_F(job_schedules, AnEmployeeTypedIntoARowLineIsLookedUp) {
  open_row_screen(1);
  screen::PutPWS(child);
  child->cur_prompt = link_prompt;
  child->cur_line = 2;
  child->exit_code = 13;
  text::copy_text(child->input_text, sizeof child->input_text, "E200");
  gbl().lookup_result.store(1);
  LoadScheduleEmp();
  EXPECT_THAT(shown(), testing::ElementsAre(testing::HasSubstr("Tom Ortega")));  // the name box
  EXPECT_EQ(child_link(link_prompt, 2), find("NAME", "E200"));
  EXPECT_EQ(child_text(link_prompt, 2), "E200");
  EXPECT_EQ(child_text(text_prompt, 2), "Tom Ortega");
  // The cursor goes on to the next line.
  EXPECT_EQ(child->cur_prompt, link_prompt);
  EXPECT_EQ(child->cur_line, 3);
  EXPECT_TRUE(has_flag(*child, goto_prompt));
  // A line step does nothing; an empty entry empties the line.
  child->cur_line = 2;
  child->exit_code = 11;
  text::copy_text(child->input_text, sizeof child->input_text, "");
  LoadScheduleEmp();
  EXPECT_EQ(child_text(text_prompt, 2), "Tom Ortega");
  child->exit_code = 13;
  LoadScheduleEmp();
  EXPECT_EQ(child_link(link_prompt, 2), 0);
  EXPECT_EQ(child_text(link_prompt, 2), "");
  EXPECT_EQ(child_text(text_prompt, 2), "");
  screen::PutPWS(&task);
}

TEST_F(job_schedules, TheRowTextShowsTheFirstEntryAndWhetherMoreFollow) {
  const dma herb = find("INVENTORY", "HERB-25"), labour = find("INVENTORY", "LABOR1");
  const struct {
    slot s;
    std::vector<std::pair<int, int64_t>> links;
    int row;
    std::string text;
  } cases[] = {
      {sem, {{1, static_cast<int64_t>(find("NAME", "E100"))}}, 1, "E100, Anna Larsen"},
      {sem,
       {{1, static_cast<int64_t>(find("NAME", "E100"))}, {2, static_cast<int64_t>(find("NAME", "E200"))}},
       1,
       "E100, Anna Larsen + more..."},
      {sem, {{51, static_cast<int64_t>(find("NAME", "E200"))}}, 2, "E200, Tom Ortega"},
      {sem, {}, 1, ""},
      // A first link that is no name reads as nothing; the second still counts.
      {sem, {{1, static_cast<int64_t>(job("J1001"))}, {2, static_cast<int64_t>(find("NAME", "E200"))}},
       1, " + more..."},
      {seq, {{26, static_cast<int64_t>(herb)}}, 2, "HERB-25, Broadleaf Herbicide"},
      {seq, {{1, static_cast<int64_t>(labour)}, {2, static_cast<int64_t>(herb)}}, 1,
       "LABOR1, Custom Application Labor + more..."},
  };
  for (const auto& c : cases) {
    field::fld_del_num(0, prompt(sem), 0);
    field::fld_del_num(0, prompt(seq), 0);
    for (const auto& [at, value] : c.links) put_link(c.s, value, at);
    EXPECT_EQ(schedule_row_text(task, block(), c.s, c.row), c.text) << c.text;
  }
  // The record engine tells of the link into the wrong file.
  EXPECT_THAT(shown(), testing::Each(testing::HasSubstr("File mismatch (was: JOB, should be: NAME)")));
}

TEST_F(job_schedules, EquipmentRowsHoldTwentyFive) {
  const dma herb = find("INVENTORY", "HERB-25");
  put_link(seq, herb, 25);  // the last of row 1
  put_link(seq, herb, 26);  // the first of row 2
  open_row_screen(2);
  in_child(LoadScheduleEq);
  EXPECT_EQ(child_link(link_prompt, 1), herb);
  EXPECT_EQ(child_text(link_prompt, 1), "HERB-25");
  EXPECT_EQ(child_link(link_prompt, 2), 0);
  child_put(link_prompt, 2, "HERB-25", herb);
  in_child(SaveScheduleEq);
  std::vector<int64_t> expected(25, 0);
  expected[0] = expected[1] = herb;
  EXPECT_EQ(links(seq, 26, 50), expected);
  EXPECT_EQ(field::fld_num(0, prompt(seq), 25), herb);  // row 1 untouched
  EXPECT_EQ(field::fld_num(0, prompt(seq), 51), 0);
}

TEST_F(job_schedules, ADescriptionGoesBackWholeWithItsLineBreaks) {
  std::string long_line(12'000, 'w');
  long_line.replace(11'990, 10, "0123456789");
  const std::string stored = "Spray the north field\xFE" + long_line + "\xFE" "check nozzles";
  put(sds, stored, 3);
  put(sds, "row four", 4);
  open_row_screen(3);
  in_child(LoadScheduleDesc);
  EXPECT_EQ(child_text(description_prompt, 1), "Spray the north field");
  EXPECT_EQ(child_text(description_prompt, 2), long_line);
  EXPECT_EQ(child_text(description_prompt, 3), "check nozzles");
  EXPECT_EQ(child_text(description_prompt, 4), "");
  // Unchanged, it goes back byte for byte; a line added goes with it.
  in_child(SaveScheduleDesc);
  EXPECT_EQ(text(sds, 3), stored);
  field::fld_put(child->data_record, description_prompt, 4, "and the pump");
  in_child(SaveScheduleDesc);
  EXPECT_EQ(text(sds, 3), stored + "\xFE" "and the pump");
  EXPECT_EQ(text(sds, 4), "row four");
}

TEST_F(job_schedules, ARowScreenNotOpenedByAJobScreenDoesNothing) {
  open_row_screen(1);
  child->pws_parent = nullptr;
  child_put(link_prompt, 1, "E100", find("NAME", "E100"));
  in_child(SaveScheduleEmp);
  in_child(LoadScheduleDesc);
  in_child(SaveScheduleDesc);
  EXPECT_EQ(links(sem, 1, 1), (std::vector<int64_t>{0}));
  EXPECT_EQ(child_text(description_prompt, 1), "");
}

}  // namespace
