// Two tasks filing jobs at once: each filing is one group of writes under the job file's filing
// key, and the masters and sub-jobs are written under their record locks, so the numbers and the
// job tree come out as if the two had filed one after the other.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <latch>
#include <mutex>
#include <thread>

#include "common/find_pws.h"
#include "common/gbl.h"
#include "common/job_records.h"
#include "jobs/job/tests/job_fixture.h"
#include "platform/string/text.h"
#include "record/records.h"
#include "screen/prompt/prompt_items.h"

using namespace jobs;
namespace jr = job_record;

namespace {

struct JobTwoTasks : job_test {
  // Runs `fill` and then the filing in two tasks released together; the messages of each.
  std::array<texts, 2> file_in_two_tasks(const std::function<void(int, work_block&)>& fill) {
    std::latch start(2);
    std::array<texts, 2> told;
    // The transcript is the process's: each task's messages are told apart by the thread that
    // shows them.
    std::mutex told_lock;
    std::array<std::thread::id, 2> threads;
    error::observe_messages([&](const error::message& each) {
      const std::lock_guard hold(told_lock);
      for (int who = 0; who < 2; ++who) {
        if (threads[who] == std::this_thread::get_id()) told[who].push_back(each.text);
      }
    });
    const auto run = [&](int who) {
      {
        const std::lock_guard hold(told_lock);
        threads[who] = std::this_thread::get_id();
      }
      const own_job_screen own(task.dataset);
      work_block& mine = own.block();
      fill(who, mine);
      start.arrive_and_wait();
      {
        const std::lock_guard hold(told_lock);
        told[who].clear();  // what the start showed
      }
      file();
      {
        // What a refused filing leaves on the screen.
        const std::lock_guard hold(told_lock);
        if (!told[who].empty()) told[who].push_back("NU " + text_at(mine, nu));
      }
    };
    std::thread first(run, 0), second(run, 1);
    first.join();
    second.join();
    error::observe_messages(nullptr);
    error::take_transcript();
    return told;
  }
};

void type_header(work_block& mine, std::string_view number) {
  put_text(mine, nu, number);
  put_text(mine, ti, text::join("Job ", number));
}

TEST_F(JobTwoTasks, TheSameProposedNumberIsFiledOnceAndTheOtherClerkIsTold) {
  const auto told = file_in_two_tasks([](int, work_block& mine) { type_header(mine, "J1003"); });
  const int refused = (told[0].empty() ? 0 : 1) + (told[1].empty() ? 0 : 1);
  EXPECT_EQ(refused, 1);
  for (const texts& each : told) {
    if (each.empty()) continue;
    EXPECT_EQ(each, (texts{"?Job number has been used", "NU J1003"})) << "the entries stay";
  }
  EXPECT_NE(job("J1003"), 0);
  EXPECT_EQ(counter(), "J1004");
}

TEST_F(JobTwoTasks, TwoSubJobsOfOneMasterAreBothListedOnce) {
  const dma master = job("M100");
  const auto told = file_in_two_tasks([&](int who, work_block& mine) {
    type_header(mine, who == 0 ? "J1010" : "J1011");
    put_text(mine, mj, "M100");
    put_number(mine, mj, static_cast<int64_t>(master));
  });
  EXPECT_THAT(told[0], IsEmpty());
  EXPECT_THAT(told[1], IsEmpty());
  std::vector<int64_t> listed = stored_links(master, jr::subjob_links);
  std::ranges::sort(listed);
  std::vector<int64_t> both{job("J1010"), job("J1011")};
  std::ranges::sort(both);
  EXPECT_EQ(listed, both);
}

TEST_F(JobTwoTasks, OneJobTakenUnderTwoMastersHasOneOfThem) {
  const dma sub = job("J1002");
  const auto told = file_in_two_tasks([&](int who, work_block& mine) {
    type_header(mine, who == 0 ? "J1020" : "J1021");
    put_number(mine, sj, static_cast<int64_t>(sub), 1);
  });
  const int warned = (told[0].empty() ? 0 : 1) + (told[1].empty() ? 0 : 1);
  EXPECT_EQ(warned, 1);
  const dma a = job("J1020"), b = job("J1021");
  ASSERT_NE(a, 0);
  ASSERT_NE(b, 0);
  const dma holder = static_cast<dma>(stored_number(sub, jr::master_link));
  EXPECT_TRUE(holder == a || holder == b);
  EXPECT_EQ(stored_links(holder, jr::subjob_links), std::vector<int64_t>{sub});
  EXPECT_THAT(stored_links(holder == a ? b : a, jr::subjob_links), IsEmpty());
  const texts& loser = told[holder == a ? 1 : 0];
  ASSERT_FALSE(loser.empty());
  EXPECT_EQ(loser.front(), "Job J1002 is already a sub-job of another job");
}

}  // namespace
