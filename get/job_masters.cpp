// Jobs and their masters: the walk along the master links, the centres that a job implies, and
// the texts by which the job pick list shows and filters them.
#include <algorithm>
#include <array>
#include <iterator>
#include <unordered_set>

#include "get/ledger_parts.h"
#include "get/ledger_records.h"
#include "platform/field/field.h"
#include "record/records.h"

namespace get {

// The data may hold a cycle of masters; a job already seen ends the walk, so that no prompt hangs.
std::vector<dma> job_chain(int db, dma job) {
  std::vector<dma> chain;
  std::unordered_set<dma> seen;
  for (dma at = job; at != 0 && seen.insert(at).second;) {
    const unique_buf record(record::rcred(db, at));
    if (!record) break;
    chain.push_back(at);
    at = field::fld_num(record.get(), job_field::master_link, 1);
  }
  return chain;
}

std::vector<dma> job_centres(int db, dma job) {
  std::array<dma, account_levels> places{};
  for (const dma each : job_chain(db, job)) {
    const unique_buf record(record::rcred(db, each));
    if (!record) break;
    // Value 1 only while the front is free, values 2 to 4 only into free places.
    for (size_t place = 0; place < places.size(); ++place) {
      if (places[place] != 0) continue;
      places[place] =
          field::fld_num(record.get(), job_field::profit_centres, static_cast<int>(place + 1));
    }
    // The collected ones move to the back: a master's centres come before the job's below it.
    std::stable_partition(places.begin(), places.end(), [](dma link) { return link == 0; });
  }
  std::vector<dma> centres;
  std::ranges::copy_if(places, std::back_inserter(centres), [](dma link) { return link != 0; });
  return centres;
}

std::vector<std::string> master_labels(int db, dma job) {
  std::vector<std::string> labels;
  const std::vector<dma> chain = job_chain(db, job);
  for (size_t at = 1; at < chain.size(); ++at) {
    const unique_buf master(record::rcred(db, chain[at]));
    if (!master) break;
    const dma label_link = field::fld_num(master.get(), job_field::label_link, 1);
    const unique_buf label(label_link ? record::rcred(db, label_link) : nullptr);
    std::string text = label ? field::fld_text(label.get(), 1, 1) : std::string();
    if (text.empty()) text = field::fld_text(master.get(), job_field::title, 1);
    labels.push_back(text);
  }
  return labels;
}

std::string job_description(buf_block* job) {
  std::string text = field::fld_text(job, job_field::title, 1);
  if (const std::string second = field::fld_text(job, job_field::title2, 1); !second.empty())
    text += text.empty() ? second : ", " + second;
  return text;
}

}  // namespace get
