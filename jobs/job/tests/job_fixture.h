// A task on a copy of the demo company with the job screen loaded from its screen file, ready for
// the module's handlers.
#pragma once

#include <string>
#include <vector>

#include "jobs/job/job.h"
#include "platform/error/transcript.h"
#include "screen/tests/screen_fixture.h"

// The job screen in the calling thread's own task, as another clerk has it, started with `ini`;
// its records and the module's are given back at the end of the scope.
struct own_job_screen {
  explicit own_job_screen(uint16_t dataset);
  ~own_job_screen();
  own_job_screen(const own_job_screen&) = delete;
  own_job_screen& operator=(const own_job_screen&) = delete;

  jobs::work_block& block() const { return *jobs::block_of(task); }
  PWS& task;
};

struct job_test : screen_test {
  job_test();
  ~job_test() override;

  // The settings file of the company: the installation's lines, then ANN's section.
  void settings(std::string_view installation, std::string_view ann = "RIGHT 2048,35 = 17\n");
  void open_screen();
  void start();

  jobs::work_block& block() const { return *jobs::block_of(task); }
  uint16_t prompt(jobs::slot s) const { return jobs::prompt_of(block(), s); }
  std::string text(jobs::slot s, int line = 1) const { return jobs::text_at(block(), s, line); }
  int64_t link(jobs::slot s, int line = 1) const { return jobs::number_at(block(), s, line); }
  void put(jobs::slot s, std::string_view value, int line = 1) const {
    jobs::put_text(block(), s, value, line);
  }
  void put_link(jobs::slot s, int64_t value, int line = 1) const {
    jobs::put_number(block(), s, value, line);
  }
  // Types into a prompt at a line and runs its handler, as the prompt loop does on leaving it.
  void enter(jobs::slot s, std::string_view typed, void (*handler)(), int line = 1,
             uint16_t key = 13);

  // Shows a stored job as a clerk who has not changed it yet.
  void show(dma stored);

  // A stored record by its file's first index; 0 for none.
  dma find(std::string_view file, std::string_view key) const;
  dma job(std::string_view number) const { return find("JOB", number); }
  // A stored record's fields.
  std::string stored_text(dma record, int field, int occurrence = 1) const;
  int64_t stored_number(dma record, int field, int occurrence = 1) const;
  std::vector<int64_t> stored_links(dma record, int field) const;
  std::string bytes(dma record) const;
  std::string counter() const;
  // A work space that opened this one; `drop_opener` takes it away again.
  PWS& make_opener();
  void drop_opener(PWS& opener);

  std::string company;
  int db = 0;
};
