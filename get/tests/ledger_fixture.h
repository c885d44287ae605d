// A company with a small chart of accounts, centres and jobs, for the account look-ups.
#pragma once

#include <cstring>
#include <map>

#include "common/account_value.h"
#include "get/frame.h"
#include "platform/dbselect/pick_list.h"
#include "tests/support/fixtures.h"

// `balance` is in hundredths: 12'345'67 prints as 12,345.67. The numbers in `allowed` must belong
// to accounts added earlier, since add_account fetches them with at(), which throws for an unknown
// key.
struct account_spec {
  const char *number, *description;
  uint32_t flags;
  int64_t balance = 0;
  std::vector<std::string> allowed = {};  // centres the account takes
  const char* notes = "";
};

// An empty string leaves the matching link of the record unwritten. `master` must name a job added
// earlier and `centre` an account, as both are looked up by number.
struct job_spec {
  const char *number, *title;
  uint16_t flags = 0;
  const char* master = "";
  const char* centre = "";  // its first centre
  const char* label = "";   // the text of its label record
};

class ledger_test : public database_test {
 protected:
  ledger_test() {
    ledger =
        dbselect::define_file(db, "GL", 6, texts{"Number;0;1,8,20,U", "Description;0;2,8,20,U"});
    jobs = dbselect::define_file(db, "JOB", 7, texts{"Number;0;1,8,20,U", "Title;0;2,8,20,U"});
    labels = dbselect::define_file(db, "LABEL", 8, texts{"Text;0;1,8,20,U"});
    get::ini_G_get();
    dbselect::clear_picks();
    dbselect::take_pick_lists();
    // Accounts go in before jobs because add_job takes its centre addresses from `accounts`. The
    // two lists are members with initializers, so they are filled before this body runs although
    // they are declared last.
    for (const account_spec& each : chart) add_account(each);
    for (const job_spec& each : job_list) add_job(each);
  }
  ~ledger_test() override { dbselect::clear_picks(); }

  dma add_account(const account_spec& each) {
    unique_buf record(record::rcalc(db, ledger));
    field::fld_put(record.get(), 1, 1, each.number);
    field::fld_put(record.get(), 2, 1, each.description);
    field::fld_put(record.get(), 11, 1, each.notes);
    field::fld_put_num(record.get(), -20, 4, each.flags);
    field::fld_put_num(record.get(), -16, 8, each.balance);
    // Occurrences count from 1: account 7000 gets .10 in occurrence 1 and .20 in occurrence 2.
    int place = 0;
    for (const std::string& centre : each.allowed)
      field::fld_put_num(record.get(), 3, ++place, accounts.at(centre));
    return accounts[each.number] = record::rcwrt(db, record.get());
  }

  dma add_job(const job_spec& each) {
    unique_buf record(record::rcalc(db, jobs));
    field::fld_put(record.get(), 1, 1, each.number);
    field::fld_put(record.get(), 2, 1, each.title);
    field::fld_put_num(record.get(), -2, 2, each.flags);
    if (*each.master) field::fld_put_num(record.get(), 6, 1, job.at(each.master));
    if (*each.centre) field::fld_put_num(record.get(), 20, 1, accounts.at(each.centre));
    // The label is a record of its own and is written first, because the job stores the address
    // that this write returns.
    if (*each.label) {
      unique_buf label(record::rcalc(db, labels));
      field::fld_put(label.get(), 1, 1, each.label);
      field::fld_put_num(record.get(), 23, 1, record::rcwrt(db, label.get()));
    }
    return job[each.number] = record::rcwrt(db, record.get());
  }

  // Sets a number field of a record that is written already.
  void link(dma address, int number_field, int occurrence, dma value) {
    unique_buf record(record::rcredl(db, address));
    field::fld_put_num(record.get(), number_field, occurrence, value);
    record::rcwrt(db, record.get());
  }

  // The addresses are laid over the start of a zeroed value, so links that are not given stay 0
  // and those past `account_links` are dropped.
  account_value value_of(std::initializer_list<dma> links) const {
    account_value value{};
    std::memcpy(&value, std::data(links), std::min(links.size(), account_links) * sizeof(dma));
    return value;
  }

  int ledger = 0, jobs = 0, labels = 0;
  std::map<std::string, dma> accounts, job;

  // The order matters: the centres stand before 7000, which refers to two of them. The tests show
  // what the bits do: 0x40 makes an account non-postable, 0x4000000 dormant, and 0x8000000 makes a
  // centre compulsory.
  const std::vector<account_spec> chart{
      {".10", "Seed Department", 0x1},
      {".20", "Chemical Department", 0x1},
      {".5", "Field Service", 0x1},
      {"4010", "Sales", 0, 12'345'67, {}, "Post seed sales by department"},
      {"4020", "Service Income", 0, -50'00},
      {"1000", "Assets", 0x40},
      {"5500", "Old Sales", 0x4000000},
      {"6200", "Repairs", 0x8000000},
      {"7000", "Freight", 0, 0, {".10", ".20"}},
  };
  // M stands before J1, whose master it is. J2 carries the bit of a closed job and CL that of a
  // job class.
  const std::vector<job_spec> job_list{
      {"J1001", "Spring Spraying"},         {"M", "Seed Division", 0, "", ".10", "Seed Team"},
      {"J1", "North Field", 0, "M", ".20"}, {"J2", "Old Job", 0x1},
      {"CL", "Spraying Jobs", 0x20},
  };
};
