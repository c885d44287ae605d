/*
 * Splits marked-up text into runs that carry their own font, offset and column, then draws or
 * measures those runs. A paint goes through `paint_line`, which settles the cell, the colours and
 * whether the text is a label or a value, and then runs one `painter` per device context.
 * `painter::draw` walks the runs from left to right with `x` as the point reached. Measuring and
 * tag stripping use the same `read_markup`, so what counts as a tag cannot differ between them.
 * Widths come from the font selected in the context, so a font must be selected before anything is
 * measured.
 */
#include "platform/keyentry/paint_text.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>
#include <string>
#include <vector>

#include "common/find_pws.h"
#include "common/prompt_item.h"
#include "platform/gfx/gfx.h"
#include "platform/host/window_host.h"
#include "platform/keyentry/typing_rules.h"
#include "screen/graphics/colour_text.h"
#include "screen/graphics/font_names.h"
#include "screen/graphics/font_selection.h"
#include "screen/graphics/picture_record.h"
#include "screen/graphics/pictures.h"
#include "screen/paint/area_geometry.h"

namespace keyentry {
namespace {

// Indexes into the request's `style`: the fill colour and the text colour of a row.
constexpr size_t patch_field = 0, text_field = 3;
// A mask of three bits; one of them set in `draw_flags` is enough to pick the area's second style
// word.
constexpr uint32_t hot_area = 0x818;
// A right-aligned value ends this far inside its cell, so that a column stays free between its
// last character and the box's right edge, as the cell's first column does on the left.
constexpr int32_t right_inset = 1;

struct font_state {
  uint8_t face;
  uint16_t size;
  COLORREF colour;
};

// One piece of the text between tags, with what the tags before it set.
struct run {
  // `draw` looks at the box first, then the picture, then the text, so a run is meant to carry one
  // of the three.
  std::string text;
  font_state font;
  // Stays in force for later runs until another `v` tag replaces it, unlike `column`, which is
  // dropped after one run.
  int32_t dy = 0;
  std::optional<int32_t> column;  // from the inner left edge
  bool right_aligned = false;
  std::string picture;  // a picture instead of text
  int32_t picture_dx = 0, picture_dy = 0;  // the picture moved from the point reached
  int32_t box_width = 0, box_height = 0;   // an empty box instead of text
};

// The settings of a picture tag joined by commas, "h-11,v3,b=checkmark,w.16,d.08": `h` and `v`
// move the picture from the point reached (whole pixels), `b=` names it; any other setting (its
// own width and depth) is the picture's.
struct picture_tag {
  std::string name;
  int32_t dx = 0, dy = 0;
};
// For "h-11,v3,b=checkmark,w.16" the result is dx -11, dy 3 and the name "checkmark"; "w.16"
// matches no branch and is passed over.
picture_tag read_picture_tag(std::string_view tag) {
  picture_tag read;
  while (!tag.empty()) {
    const size_t comma = tag.find(',');
    const std::string_view item = tag.substr(0, comma);
    // The last item has no comma, so the rest is dropped whole. Without that case `npos + 1` would
    // wrap to 0, nothing would be removed and the loop would not end.
    tag.remove_prefix(comma == std::string_view::npos ? tag.size() : comma + 1);
    int32_t value = 0;
    // A setting without a number after its letter leaves `value` at 0, because `from_chars` does
    // not touch it on failure.
    if (item.size() > 1) std::from_chars(item.data() + 1, item.data() + item.size(), value);
    if (item.starts_with("b=")) {
      read.name = std::string(item.substr(2));
    } else if (item.starts_with('h')) {
      read.dx = value;
    } else if (item.starts_with('v')) {
      read.dy = value;
    }
  }
  return read;
}

bool is_picture_tag(std::string_view tag) {
  return tag.starts_with("b=") || tag.find(",b=") != std::string_view::npos;
}

// "bxW,H", or "c=NAME,bxW,H" in the colour NAME: an empty box W pixels wide and H high.
size_t box_setting(std::string_view tag) {
  // The search goes on past a "bx" inside a name: in "c=bxtan,bx10,5" the match at 2 follows "=",
  // not a comma, so the answer is 8.
  for (size_t at = tag.find("bx"); at != std::string_view::npos; at = tag.find("bx", at + 1)) {
    const bool starts_item = at == 0 || tag[at - 1] == ',';
    if (starts_item && at + 2 < tag.size() && std::isdigit(static_cast<unsigned char>(tag[at + 2])))
      return at;
  }
  return std::string_view::npos;
}

// Reads the leading number and ignores what follows it; a text that starts with no number, or one
// too large, gives 0.
int32_t number_in(std::string_view text) {
  int32_t value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

// A tag changes `current`, and the text gathered before it is flushed first so that it keeps the
// old settings: "ab{{s=12}}cd" gives "ab" in the start size and "cd" in 12.
std::vector<run> read_markup(std::string_view text, const font_state& start) {
  std::vector<run> runs;
  run current{{}, start, 0, {}, false, {}};
  auto flush = [&] {
    // Adjacent tags have nothing between them, so no empty run is stored; `draw` relies on this
    // when it counts runs or finds none.
    if (!current.text.empty() || !current.picture.empty() || current.box_width > 0) {
      runs.push_back(current);
    }
    // These belong to a single run. The font and `dy` are left alone, since they hold until a tag
    // changes them.
    current.text.clear();
    current.picture.clear();
    current.column.reset();
    current.right_aligned = false;
  };
  while (!text.empty()) {
    const size_t open = text.find("{{");
    if (open == std::string_view::npos) {
      current.text += text;
      break;
    }
    current.text += text.substr(0, open);
    const size_t close = text.find("}}", open + 2);
    // An opening without its closing braces is no tag: the rest is kept as plain text, braces
    // included.
    if (close == std::string_view::npos) {
      current.text += text.substr(open);
      break;
    }
    const std::string_view tag = text.substr(open + 2, close - open - 2);
    text.remove_prefix(close + 2);
    // The order of the tests matters: a picture tag may start with `v`, and a coloured box starts
    // with "c=", so both must be recognised before the plain `v` and `c=` tags.
    if (is_picture_tag(tag)) {
      flush();
      const picture_tag read = read_picture_tag(tag);
      current.picture = read.name;
      current.picture_dx = read.dx;
      current.picture_dy = read.dy;
      // Stores the picture as a run of its own; its offsets are zeroed afterwards because `flush`
      // does not reset them.
      flush();
      current.picture_dx = current.picture_dy = 0;
    } else if (const size_t box = box_setting(tag); box != std::string_view::npos) {
      flush();
      // The colour named in a box tag is for the box alone, so the font is put back once the box
      // is stored.
      const font_state kept = current.font;
      if (tag.starts_with("c=")) {
        const std::string_view name = tag.substr(2, tag.find(',') - 2);
        current.font.colour = name.empty() ? start.colour : screen::trans_color(name);
      }
      const std::string_view sizes = tag.substr(box + 2);
      const size_t comma = sizes.find(',');
      // "bx12,8" is 12 wide and 8 high; "bx12" without a comma is a square of 12.
      current.box_width = number_in(sizes.substr(0, comma));
      current.box_height =
          comma == std::string_view::npos ? current.box_width : number_in(sizes.substr(comma + 1));
      flush();
      current.font = kept;
      // Must be cleared here: a width left over would turn the next text into another box.
      current.box_width = current.box_height = 0;
    } else if (tag.starts_with("c=")) {
      flush();
      // An empty name goes back to the colour the row started with, not to the one before the last
      // tag; colours do not nest.
      const std::string_view name = tag.substr(2);
      current.font.colour = name.empty() ? start.colour : screen::trans_color(name);
    } else if (tag.starts_with("f=")) {
      flush();
      std::string_view rest = tag.substr(2);
      const size_t comma = rest.find(',');
      current.font.face = screen::add_font(rest.substr(0, comma));
      if (comma != std::string_view::npos) {
        rest.remove_prefix(comma + 1);
        if (rest.starts_with("s")) current.font.size = static_cast<uint16_t>(number_in(rest.substr(1)));
      }
    } else if (tag.starts_with("s=")) {
      flush();
      current.font.size = static_cast<uint16_t>(number_in(tag.substr(2)));
    } else if (tag.starts_with("v") && tag.size() > 1) {
      flush();
      // The offset replaces the former one and does not add to it, so "v0" returns to the row's
      // normal height.
      current.dy = number_in(tag.substr(1));
    } else if ((tag.starts_with("x") || tag.starts_with("l") || tag.starts_with("r")) &&
               tag.size() > 1 && (std::isdigit(static_cast<unsigned char>(tag[1])) != 0)) {
      flush();
      // Set after the flush, which would clear it. `right_aligned` is set along with it, so a
      // right-aligned run has a column to read.
      current.column = number_in(tag.substr(1));
      current.right_aligned = tag[0] == 'r';
    }
    // Any other tag is skipped.
  }
  flush();
  return runs;
}

// Measures in the font now selected in `dc`, so `select` or `want_font` has to come first.
int32_t width_of(dc_handle dc, std::string_view text) {
  gfx::SIZE size{};
  gfx::GetTextExtentPoint32A(dc, text.data(), static_cast<int>(text.size()), &size);
  return size.cx;
}

// The text cut to what fits in `room` pixels: the longest beginning that does.
std::string fitted(dc_handle dc, std::string text, int32_t room) {
  if (width_of(dc, text) <= room) return text;
  // A binary search where `fits` bytes are known to fit and `over` bytes are not. With 8
  // characters of 10 pixels and room for 35 it tries 4, 2 and 3 and keeps 3. A negative room ends
  // with an empty text.
  size_t fits = 0, over = text.size();
  while (over - fits > 1) {
    const size_t middle = (fits + over) / 2;
    (width_of(dc, std::string_view(text).substr(0, middle)) <= room ? fits : over) = middle;
  }
  text.resize(fits);
  return text;
}

// Lives for one draw into one context; it refers to the task and the request without owning them.
struct painter {
  PWS& task;
  const field_request& request;
  dc_handle dc;
  display_area cell;
  COLORREF text_colour, patch_colour;
  uint32_t style;
  size_t caret = 0;  // the typing column to mark with the caret; 0 for none

  // The caret: one pixel wide, in the text colour, as high as the font.
  // It stays inside the cell, whose fill takes it away again: after the last character of a
  // right-aligned value it would stand on the pixel past the cell and never be cleared.
  void draw_caret(int32_t x, int32_t top, uint16_t height, COLORREF colour) const {
    // The inner `max` keeps the upper bound from falling below the lower one, which `clamp` does
    // not allow. A cell at 10 that is 50 wide holds the caret within 10 to 59.
    x = std::clamp<int32_t>(x, cell.x, cell.x + std::max<int32_t>(cell.width, 1) - 1);
    const rectangle line{x, top, x + 1, top + std::max<int32_t>(height, 1)};
    const gdi_handle brush = gfx::CreateSolidBrush(colour);
    gfx::FillRect(dc, &line, brush);
    gfx::DeleteObject(brush);
  }

  // Makes the font current for both drawing and measuring, and returns the height with which the
  // caller centres the line.
  uint16_t select(const font_state& font) const {
    const uint16_t height = screen::want_font(dc, font.colour, font.face, style, font.size, 0);
    gfx::SetTextColor(dc, font.colour);
    return height;
  }

  void draw(std::string_view shown, bool label, bool right, uint8_t fill) const {
    // The offset is read as a signed 16-bit number, so it can also move the text to the left.
    const int32_t left = cell.x + static_cast<int16_t>(request.area->offset_x);
    int32_t room = cell.width;
    if (label && task.label_text_width > 0) room = std::min<int32_t>(room, task.label_text_width);
    // Fills the whole cell, even for a label with less room, which also wipes the former text and
    // caret.
    if (!task.flag_word_2.has(draw_transparent)) {
      const rectangle row{cell.x, cell.y, cell.x + cell.width, cell.y + cell.height};
      const gdi_handle brush = gfx::CreateSolidBrush(patch_colour);
      gfx::FillRect(dc, &row, brush);
      gfx::DeleteObject(brush);
    }
    gfx::SetBkMode(dc, gfx::TRANSPARENT);
    const font_state start{request.area->font_index, request.area->font_size, text_colour};
    std::vector<run> runs = read_markup(shown, start);
    int32_t x = left;
    for (const run& piece : runs) {
      const uint16_t height = select(piece.font);
      // A column is absolute from the inner edge and may lie before the point already reached.
      if (piece.column) x = left + *piece.column;
      // Centres the font in the cell: height 14 in a cell of 20 starts 3 down. A font taller than
      // the cell starts at its top.
      const int32_t top = cell.y + std::max<int32_t>(0, (int32_t{cell.height} - height) / 2) +
                          static_cast<int16_t>(request.area->offset_y) + piece.dy;
      if (piece.box_width > 0) {
        const int32_t box_top =
            cell.y + std::max<int32_t>(0, (int32_t{cell.height} - piece.box_height) / 2);
        // The edges are the last pixels of the box: 10 wide at 5 runs from 5 to 14. `LineTo`
        // leaves out its end point, which the next line draws, and the last line ends on the pixel
        // where the first began.
        const int32_t right_edge = x + piece.box_width - 1, bottom = box_top + piece.box_height - 1;
        const gdi_handle pen = gfx::CreatePen(gfx::PS_SOLID, 1, piece.font.colour);
        const gdi_handle before = gfx::SelectObject(dc, pen);
        gfx::MoveToEx(dc, x, box_top, nullptr);
        gfx::LineTo(dc, right_edge, box_top);
        gfx::LineTo(dc, right_edge, bottom);
        gfx::LineTo(dc, x, bottom);
        gfx::LineTo(dc, x, box_top);
        // The pen must be out of the context before it is deleted.
        gfx::SelectObject(dc, before);
        gfx::DeleteObject(pen);
        x += piece.box_width;
        continue;
      }
      if (!piece.picture.empty()) {
        // Asks for the header first, to know the width; a picture that is not found is skipped and
        // takes no room.
        if (picture_record* const entry = screen::resolve_picture(
                task, piece.picture, 0, 0, 0, 0, 0, 0, screen::picture_mode::header_only)) {
          // Painting may load the picture whole in place of its header entry.
          const int32_t width = entry->display_width;
          const int32_t at = x + piece.picture_dx;
          screen::resolve_picture(task, piece.picture, 0, 0, static_cast<int16_t>(at),
                                  static_cast<int16_t>(cell.y + piece.picture_dy), 0, 0,
                                  screen::picture_mode::paint_now);
          // A picture moved left must not pull the text back: after a box of 12 at 0, dx -11 and
          // width 9 end at 10, and `x` stays 12.
          x = std::max(x, at + width);
        }
        continue;
      }
      std::string text = fitted(dc, piece.text, left + room - x);
      int32_t at = x;
      if (piece.right_aligned) at = left + *piece.column - width_of(dc, text);
      // A right-aligned value is moved as a whole, so this applies to a single run. With room 80
      // and a text of 30 it starts at 49.
      if (right && runs.size() == 1) at = left + room - right_inset - width_of(dc, text);
      if (at < left) at = left;
      if (request.request_code == button_caption) {
        // For "&Save" the "&" is taken out and the width of "S" underlined on the font's bottom
        // row. A "&" at the very end has no key after it and is shown.
        const size_t amp = text.find('&');
        if (amp != std::string::npos && amp + 1 < text.size()) {
          text.erase(amp, 1);
          const int32_t from = at + width_of(dc, text.substr(0, amp));
          const int32_t to = at + width_of(dc, text.substr(0, amp + 1));
          const rectangle line{from, top + height - 1, to, top + height};
          const gdi_handle brush = gfx::CreateSolidBrush(piece.font.colour);
          gfx::FillRect(dc, &line, brush);
          gfx::DeleteObject(brush);
        }
      }
      gfx::TextOutA(dc, at, top, text.c_str(), static_cast<int>(text.size()));
      // The typing column counts bytes of the value, which match the drawn text when there is a
      // single run. Column 3 in "abc" stands after the width of "ab"; a column past a cut text
      // stands at its end.
      if (caret != 0 && runs.size() == 1) {
        const size_t before = std::min(caret - 1, text.size());
        draw_caret(at + width_of(dc, std::string_view(text).substr(0, before)), top, height,
                   piece.font.colour);
      }
      x = at + width_of(dc, text);
    }
    // An empty value makes no run, so the loop above drew no caret.
    if (caret != 0 && runs.empty()) {
      const uint16_t height = select(start);
      const int32_t top = cell.y + std::max<int32_t>(0, (int32_t{cell.height} - height) / 2) +
                          static_cast<int16_t>(request.area->offset_y);
      draw_caret(right ? left + room - right_inset - 1 : left, top, height, text_colour);
    }
    if (fill != 0 && x < left + room) {
      // The last run may have left another font selected.
      select(start);
      const std::string one(1, static_cast<char>(fill));
      // At least 1, because a step of 0 would keep the loop below from ending. From 30 to an edge
      // at 80 with step 7 it fits 7 characters.
      const int32_t step = std::max<int32_t>(1, width_of(dc, one));
      std::string filler;
      while (x + step * static_cast<int32_t>(filler.size() + 1) <= left + room) filler += one;
      const int32_t top = cell.y + std::max<int32_t>(0, (int32_t{cell.height} - start.size) / 2);
      gfx::TextOutA(dc, x, top, filler.c_str(), static_cast<int>(filler.size()));
    }
  }
};

}  // namespace

void paint_request(PWS& task, const field_request& request) { paint_line(task, request, 0); }

void paint_line(PWS& task, const field_request& request, size_t caret) {
  if (!request.area || !request.style || task.draw_dc == dc_handle::none) return;
  // An empty text stands for a label when the mask equals the task's `label_text`; otherwise it is
  // an empty value, and the mask is not drawn.
  const bool label = request.text == nullptr || *request.text == 0
                         ? request.mask != nullptr && task.label_text == request.mask
                         : false;
  const std::string shown = label ? std::string(request.mask ? request.mask : "")
                                  : std::string(request.text ? request.text : "");
  display_area cell{};
  screen::get_display_xywd(0, 0, request.area, request.rows ? request.rows : 1,
                           request.line ? request.line : 1, &cell);
  if (cell.width == 0 || cell.height == 0) return;
  COLORREF text_colour = request.style[text_field], patch_colour = request.style[patch_field];
  // Swapped before drawing, so the fill, caret and filler follow, and so does an empty colour tag;
  // a colour named in the text stays as named.
  if (task.flag_word_2.has(draw_selected)) std::swap(text_colour, patch_colour);
  const bool hot = (request.draw_flags & hot_area) != 0;
  const uint32_t style = request.area->style_words[hot ? 1 : 0];
  const bool right = !label && typing_rule_for(request.mask, 0).right_aligned;
  // Into `draw_dc`, and into the back buffer too when that is the window: a paint into the back
  // buffer alone (or a memory context) draws once.
  const bool mirrored = task.draw_dc == task.window_dc && task.back_dc != dc_handle::none;
  // Without a mirror the second entry is `none` and is skipped.
  for (const dc_handle dc : {task.draw_dc, mirrored ? task.back_dc : dc_handle::none}) {
    if (dc == dc_handle::none) continue;
    const painter drawing{task, request, dc, cell, text_colour, patch_colour, style, caret};
    drawing.draw(shown, label, right, label ? 0 : request.fill_char);
  }
  // Only a paint into the window's own context reports the cell to the host.
  if (task.draw_dc == task.window_dc) {
    const rectangle painted{cell.x, cell.y, int32_t{cell.x} + cell.width,
                            int32_t{cell.y} + cell.height};
    host::mark_window(task, &painted);
  }
}

int32_t text_width(std::string_view text, const display_area* area) {
  PWS* const task = find_pws();
  if (!task || task->draw_dc == dc_handle::none || text.empty()) return 0;
  const font_state start{area ? area->font_index : uint8_t{0},
                         static_cast<uint16_t>(area ? area->font_size : 0),
                         task->cur_text_colour};
  int32_t width = 0;
  for (const run& piece : read_markup(text, start)) {
    screen::want_font(task->draw_dc, piece.font.colour, piece.font.face,
                      area ? area->style_words[0] : 0, piece.font.size, 0);
    // A column restarts the sum at its position: "ab{{x100}}cd" with "cd" 14 wide gives 114.
    if (piece.column) width = *piece.column;
    width += width_of(task->draw_dc, piece.text);
  }
  return std::max<int32_t>(width, 1);
}

// The pieces are joined with nothing between them: "a{{x50}}b" gives "ab". Font and colour tags
// are still looked up on the way, though their results are not used.
std::string text_without_markup(std::string_view text) {
  std::string shown;
  for (const run& piece : read_markup(text, font_state{})) shown += piece.text;
  return shown;
}

}  // namespace keyentry
