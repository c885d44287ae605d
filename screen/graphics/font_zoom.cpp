#include "screen/graphics/font_zoom.h"

#include "common/find_pws.h"
#include "common/task_flags.h"
#include "platform/gfx/gfx.h"
#include "platform/host/host.h"
#include "platform/keyentry/text_measure.h"

namespace screen {
namespace {

constexpr uint16_t font_adjust_id = 375;
constexpr uint16_t full = 100;
constexpr int coarse_step = 10, fine_step = 1;
constexpr int lowest_zoom = 1, highest_zoom = 1000;
constexpr int max_renewals = 3;
constexpr uint16_t sample_size = 16;
constexpr task_flag device_prompt_fonts{&PWS::flag_word_3, 0x20000000};

int32_t measure_sample(uint32_t flags = 0) {
  return keyentry::text_width_font(1, "00/00/0000", "ARIAL", 0, sample_size, flags);
}

uint16_t scale_of(uint16_t percent) { return percent == 0 ? full : percent; }

// The zoom fit's measurements, with the context renewed (a few times at most) when one gives 0.
class zoom_fit {
 public:
  zoom_fit(PWS& pws, int32_t target) : pws_(pws), target_(target) { measure(); }

  // Steps the zoom down while the sample is wider than the target, stopping at the lowest zoom;
  // false when a step went below it, which ends the fit.
  bool narrow(int step) {
    while (target_ < measured_) {
      const int zoom = pws_.font_zoom - step;
      if (zoom <= 0) {
        pws_.font_zoom = lowest_zoom;
        return false;
      }
      pws_.font_zoom = static_cast<uint16_t>(zoom);
      measure();
      if (zoom == lowest_zoom) break;
    }
    return true;
  }

  // Steps the zoom up while the sample is narrower than the target; false when the context cannot
  // be measured.
  bool widen(int step) {
    while (measured_ < target_) {
      if (measured_ == 0) {
        if (renewals_ == max_renewals) return false;
        ++renewals_;
        host::host_renew_dc(&pws_);
        measure();
        continue;
      }
      if (pws_.font_zoom + step > highest_zoom) return true;
      pws_.font_zoom = static_cast<uint16_t>(pws_.font_zoom + step);
      measure();
    }
    return true;
  }

 private:
  void measure() { measured_ = measure_sample(); }

  PWS& pws_;
  int32_t target_;
  int32_t measured_ = 0;
  int renewals_ = 0;
};

}  // namespace

void fit_font_zoom(PWS& pws, bool with_second_sample) {
  if (pws.date_sample_width[0] == 0) {
    const uint16_t h = pws.h_scale, v = pws.v_scale;
    pws.h_scale = pws.v_scale = full;
    pws.font_zoom = full;
    pws.font_scale_h = pws.font_scale_v = full;
    pws.date_sample_width[0] = static_cast<uint16_t>(measure_sample());
    if (with_second_sample) {
      pws.date_sample_width[1] = static_cast<uint16_t>(measure_sample(keyentry::measure_second));
    }
    pws.h_scale = h;
    pws.v_scale = v;
  }
  const int32_t target = scale_of(pws.h_scale) * pws.date_sample_width[0] / full;
  pws.font_scale_h = pws.font_scale_v = pws.font_zoom = full;
  pws.char_extra = 0;
  if (pws.draw_dc != dc_handle::none) gfx::SetTextCharacterExtra(pws.draw_dc, 0);
  if (scale_of(pws.h_scale) == full && scale_of(pws.v_scale) == full) return;

  zoom_fit zoom(pws, target);
  if (!zoom.narrow(coarse_step)) return;
  if (!zoom.widen(coarse_step)) return;
  if (!zoom.narrow(fine_step)) return;
  if (!zoom.widen(fine_step)) return;
  if (pws.font_zoom > lowest_zoom) --pws.font_zoom;
}

void font_adjust() {
  const basecore::trace_scope trace(font_adjust_id);
  PWS* const pws = find_pws();
  if (!pws) return;
  const flag_scope plain_fonts(*pws, device_prompt_fonts, false);
  fit_font_zoom(*pws, false);
}

}  // namespace screen
