// A sample screen for looking at and for timing the painters: 100 prompt areas in a 10 x 10 grid
// of 1280 x 800, each a vertical gradient, a one-pixel frame, a raised 3-D edge and a label and a
// value text; the ten prompts of the top row papered with the label wallpaper; and one stored
// picture at 200 x 150 through `display_bitmap`.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "common/prompt_item.h"

struct PWS;

namespace host {

inline constexpr int sample_screen_width = 1280, sample_screen_height = 800;
inline constexpr int sample_prompts = 100;
inline constexpr int sample_papered = 10;
inline constexpr int sample_picture_width = 200, sample_picture_height = 150;

// What `paint` draws; each part alone too, for the benchmark's shares.
namespace sample_part {
inline constexpr unsigned fills = 0x1;
inline constexpr unsigned frames = 0x2;
inline constexpr unsigned text = 0x4;
inline constexpr unsigned pictures = 0x8;
inline constexpr unsigned wallpaper = 0x10;
inline constexpr unsigned all = 0x1F;
}  // namespace sample_part

// The screen's prompt items in the task, for as long as it lives; the task's own come back after.
// The picture is resolved once, by name (a stored picture or a file).
class sample_screen {
 public:
  sample_screen(PWS& pws, const std::string& picture);
  ~sample_screen();
  sample_screen(const sample_screen&) = delete;
  sample_screen& operator=(const sample_screen&) = delete;

  // Paints the parts into the task's `draw_dc`.
  void paint(unsigned parts = sample_part::all) const;
  bool has_picture() const;

 private:
  PWS& pws_;
  std::unique_ptr<std::array<prompt_item, sample_prompts + 1>> items_;
  std::array<prompt_item*, sample_prompts + 2> saved_items_{};
  uint16_t saved_count_;
};

// `ombrix --company DIR --sample screen OUT.png`: the sample screen with the company's picture
// "HARVEST" and the wallpapers the environment names, as a PNG. Answers "" or why it failed.
std::string write_sample_screen(const std::string& path);

}  // namespace host
