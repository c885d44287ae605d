/*
 * Checks how scripted answers are matched to questions, used up and listed, and what a question
 * without one gets.
 */
#include "platform/error/messages.h"
#include "tests/support/fixtures.h"

namespace {

using namespace error;
using Messages = task_test;

TEST_F(Messages, QuestionsTakeScriptedAnswersOnceAndOtherwiseTheirDefault) {
  script_answer("password", "secret");
  script_answer("Abandon", "y");
  // A lower-case "y" is a yes. It is used up here, so the same question below falls back to no.
  EXPECT_TRUE(msg_ask(0x400, "Abandon your changes", 3, 4));
  EXPECT_FALSE(msg_ask(0x400, "Abandon your changes", 3, 4));
  // 0x202 contains the password bit 0x2, but the caller still gets the plain text.
  EXPECT_EQ(msg_input(0x202, "Enter password", 0, 0, ""), "secret");
  EXPECT_EQ(msg_input(0x200, "Press {Y}", 0, 0, "Y"), "Y");

  const std::vector<message> transcript = take_transcript();
  std::vector<bool> unexpected;
  for (const message& each : transcript) unexpected.push_back(each.unexpected);
  // The second and fourth questions found no script entry and were answered by their defaults.
  ASSERT_THAT(unexpected, ElementsAre(false, true, false, true));
  EXPECT_EQ(
      std::tie(transcript[0].flags, transcript[0].text, transcript[0].row, transcript[0].column),
      std::tuple(0x400u, "Abandon your changes", 3, 4));
}

TEST_F(Messages, AnswersThatNoQuestionTookAreListedByTheirQuestions) {
  script_answer("Abandon", "Y");
  script_answer("password", "secret");
  script_answer("Print", "N");
  EXPECT_EQ(msg_input(0x202, "Enter password", 0, 0, ""), "secret");
  EXPECT_THAT(untaken_answers(), ElementsAre("Abandon", "Print"));
  clear_script();
  EXPECT_THAT(untaken_answers(), IsEmpty());
  take_transcript();
}

}  // namespace
