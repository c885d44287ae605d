#pragma once

#include <optional>
#include <string>

#include "common/export.h"

#include "record/cache_writer.h"

namespace host {

// A program's run as a station of the installation. It reads the settings from the environment
// (the README lists them), gives the calling thread a work space that is never freed, prints every
// message on standard error and runs the page cache if a journal is configured.
class OMBRIX_EXPORT station {
 public:
  station();
  ~station();
  station(const station&) = delete;
  station& operator=(const station&) = delete;

  // False when the station must not touch the shared files: it was to use the cache and cannot.
  bool ready() const { return !cache_ || cache_->running(); }
  // Why a setting makes the program's work impossible (a design size larger than any window may
  // be), as printed on standard error; empty when none does. The programs end with status 2.
  const std::string& refusal() const { return refusal_; }

 private:
  std::string refusal_;
  std::optional<record::cache_writer> cache_;
};

}  // namespace host
