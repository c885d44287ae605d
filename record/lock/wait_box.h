#pragma once

#include <string>

#include "record/engine.h"

namespace record {

// The box that tells the user why a lock takes so long. It comes up after 4,250 ms and then blinks:
// 1,750 ms in colour, 250 ms in white.
class wait_box {
 public:
  wait_box(PWS& task, int db, int64_t key);
  explicit wait_box(PWS& task) : wait_box(task, 0, 0) {}  // for the turn at the page cache
  ~wait_box();
  wait_box(const wait_box&) = delete;
  wait_box& operator=(const wait_box&) = delete;

  // Shows the box when that is due. False once the user, having seen it, gives up.
  bool keep_waiting();

  // Whether the holder is another screen of this station, which the box then says.
  void held_on_this_station(bool here) { held_here_ = here; }

 private:
  enum class state { hidden, coloured, white };

  void show();
  std::string text() const;

  PWS& task_;
  int db_;
  int64_t key_;
  state state_ = state::hidden;
  uint32_t next_showing_;
  std::string database_holder_, reason_;
  bool held_here_ = false;
};

}  // namespace record
