// A fresh demo company for the job screen's runs by the host program: J1001's document in its
// docs/ folder, the demo's viewer programs in `OMBRIX_PROGRAM_DIR`, and their log in the company;
// the stored records read back through `dbtool show`.
#pragma once

#include <string>
#include <string_view>

#include "tests/support/fixtures.h"
#include "tests/support/processes.h"

class job_demo_company : public task_test {
 protected:
  job_demo_company();
  ~job_demo_company() override;

  std::string viewer_log() const;
  // The demo's time ticket filed, as `make demo` files it before the job's runs.
  program_result file_demo_ticket() const;
  std::string show(std::string_view file, std::string_view key) const;
  // The address `dbtool show` gives for a record; empty when it shows none.
  std::string address_of(std::string_view file, std::string_view key) const;

  std::string company;
};
