// The handle table: every context and object by number, the stock objects, and the selection
// count that keeps a selected object from being deleted.
#include <unordered_map>

#include "platform/gfx/font_face.h"
#include "platform/gfx/objects.h"

namespace gfx {
namespace {

// Contexts and objects are held by number in one map under one mutex, and each object counts the
// context slots that hold it. Lookups hand out shared pointers, so a thing found stays alive after
// its number is erased. select_into moves the counts when a slot changes, and DeleteObject and
// DeleteDC read or lower them. Where both locks are needed, the context's is taken first and the
// table's second. The table's mutex is not recursive, so nothing that looks up, adds or deletes
// may be called while it is held.
struct entry {
  std::shared_ptr<gdi_object> object;
  std::shared_ptr<context> dc;
};

// Contexts and objects share the numbers, so that a handle of the wrong kind is refused.
struct handle_table {
  std::mutex lock;
  std::unordered_map<uint32_t, entry> entries;
  uint32_t last = 0;

  uint32_t add(entry item) {
    const std::scoped_lock guard(lock);
    // Zero is skipped when the counter wraps: after 0xFFFFFFFF comes 0, then 1, then the next
    // number not in use. Until such a wrap a deleted number is not handed out again, so an old
    // handle finds nothing.
    do ++last;
    while (last == 0 || entries.contains(last));
    entries.emplace(last, std::move(item));
    return last;
  }
};

handle_table& table() {
  static handle_table* const the_table = new handle_table;  // lives as long as the process
  return *the_table;
}

constexpr int stock_count = DEFAULT_GUI_FONT + 1;

struct stock_set {
  // Indexes that stock() does not fill stay zero.
  std::array<gdi_handle, stock_count> objects{};
  gdi_handle bitmap{};  // the 1 x 1 bitmap of a new memory context
};

gdi_handle add_stock(gdi_object object) {
  // Set before the object enters the table, so no other thread can find it unmarked and delete it.
  object.stock = true;
  return add_object(std::move(object));
}

// Being stock, it passes the exclusive test of select_into, so many contexts can hold it at once.
gdi_handle make_stock_bitmap() { return add_stock({make_surface(1, 1, 32, false)}); }

// Built on the first call; other threads wait in the static's initialisation until it is done.
// Building takes the table's lock through add_object, so a caller must not hold that lock.
const stock_set& stock() {
  static const stock_set* const made = [] {
    auto* set = new stock_set;
    const auto brush = [](uint8_t grey) {
      return add_stock({brush_object{brush_style::solid, RGB(grey, grey, grey), 0, {}}});
    };
    set->objects[WHITE_BRUSH] = brush(255);
    set->objects[LTGRAY_BRUSH] = brush(192);
    set->objects[GRAY_BRUSH] = brush(128);
    set->objects[DKGRAY_BRUSH] = brush(64);
    set->objects[BLACK_BRUSH] = brush(0);
    set->objects[NULL_BRUSH] = add_stock({brush_object{brush_style::hollow, 0, 0, {}}});
    set->objects[WHITE_PEN] = add_stock({pen_object{PS_SOLID, 1, RGB(255, 255, 255)}});
    set->objects[BLACK_PEN] = add_stock({pen_object{PS_SOLID, 1, 0}});
    set->objects[NULL_PEN] = add_stock({pen_object{PS_NULL, 1, 0}});
    for (const int font : {OEM_FIXED_FONT, ANSI_FIXED_FONT, ANSI_VAR_FONT, SYSTEM_FONT,
                           DEVICE_DEFAULT_FONT, SYSTEM_FIXED_FONT, DEFAULT_GUI_FONT}) {
      set->objects[font] = add_stock({make_font(stock_font(font))});
    }
    set->bitmap = make_stock_bitmap();
    return set;
  }();
  return *made;
}

// The variant's index serves as the object's kind.
int selection_slot(const gdi_object& object) { return static_cast<int>(object.value.index()); }

}  // namespace

// Only the object pointer of the entry is set, so find_context gives null for this number.
gdi_handle add_object(gdi_object object) {
  return gdi_handle{table().add({std::make_shared<gdi_object>(std::move(object)), nullptr})};
}

dc_handle add_context(std::shared_ptr<context> dc) {
  {
    const std::scoped_lock guard(dc->lock);
    const stock_set& objects = stock();
    // A bitmap selected beforehand is kept; otherwise the shared stock bitmap goes in.
    if (!dc->bitmap.object) select_into(dc->bitmap, objects.bitmap);
    select_into(dc->pen, objects.objects[BLACK_PEN]);
    select_into(dc->brush, objects.objects[WHITE_BRUSH]);
    select_into(dc->font, objects.objects[SYSTEM_FONT]);
  }
  return dc_handle{table().add({nullptr, std::move(dc)})};
}

std::shared_ptr<gdi_object> find_object(gdi_handle handle) {
  handle_table& all = table();
  const std::scoped_lock guard(all.lock);
  const auto found = all.entries.find(static_cast<uint32_t>(handle));
  return found == all.entries.end() ? nullptr : found->second.object;
}

std::shared_ptr<context> find_context(dc_handle dc) {
  handle_table& all = table();
  const std::scoped_lock guard(all.lock);
  const auto found = all.entries.find(static_cast<uint32_t>(dc));
  return found == all.entries.end() ? nullptr : found->second.dc;
}

// The caller holds the lock of the context that owns the slot; the counts are guarded by the
// table's lock. On refusal neither the slot nor a count changes.
bool select_into(context::selection& slot, gdi_handle handle, bool exclusive) {
  handle_table& all = table();
  const std::scoped_lock guard(all.lock);
  const auto found = all.entries.find(static_cast<uint32_t>(handle));
  if (found == all.entries.end() || !found->second.object) return false;
  gdi_object& object = *found->second.object;
  // An empty slot takes any kind; a filled one takes only the kind it already holds.
  if (slot.object && selection_slot(*slot.object) != selection_slot(object)) return false;
  if (exclusive && !object.stock && object.selections > 0) return false;
  // Raised before the old one is lowered, so selecting the same object again goes from 1 to 2 and
  // back to 1.
  ++object.selections;
  if (slot.object) --slot.object->selections;
  slot = {handle, found->second.object};
  return true;
}

gdi_handle SelectObject(dc_handle dc, gdi_handle handle) {
  const auto target = find_context(dc);
  const auto object = find_object(handle);
  if (!target || !object || fault_here("SelectObject", dc)) return gdi_handle::none;
  if (const auto* region = std::get_if<region_object>(&object->value)) {
    // A region is copied into the clip and not counted, so it can be deleted straight afterwards.
    // The result is then the region's type as a number, not a previous handle.
    region_value copy = read_region(*region);
    const int type = copy.type();
    const std::scoped_lock guard(target->lock);
    target->clip = std::move(copy);
    return gdi_handle{static_cast<uint32_t>(type)};
  }
  const std::scoped_lock guard(target->lock);
  context::selection* slot = nullptr;
  if (std::holds_alternative<pen_object>(object->value)) slot = &target->pen;
  if (std::holds_alternative<brush_object>(object->value)) slot = &target->brush;
  if (std::holds_alternative<std::shared_ptr<font_object>>(object->value)) slot = &target->font;
  if (std::holds_alternative<bitmap_object>(object->value)) {
    // Only a memory context takes a bitmap, and a bitmap goes into one context at a time.
    if (target->kind != context_kind::memory) return gdi_handle::none;
    // Without this, selecting the bitmap already held here would fail, since its own count of 1
    // makes the exclusive test refuse it.
    if (target->bitmap.handle == handle) return handle;
    const gdi_handle previous = target->bitmap.handle;
    return select_into(target->bitmap, handle, true) ? previous : gdi_handle::none;
  }
  // Kinds without a slot, such as metafiles, end here.
  if (!slot) return gdi_handle::none;
  const gdi_handle previous = slot->handle;
  return select_into(*slot, handle) ? previous : gdi_handle::none;
}

gdi_handle GetStockObject(int which) {
  if (which < 0 || which >= stock_count) return gdi_handle::none;
  return stock().objects[which];
}

BOOL DeleteObject(gdi_handle handle) {
  if (fault_here("DeleteObject", dc_handle::none)) return 0;
  handle_table& all = table();
  std::shared_ptr<gdi_object> gone;  // freed after the table's lock is let go
  const std::scoped_lock guard(all.lock);
  const auto found = all.entries.find(static_cast<uint32_t>(handle));
  if (found == all.entries.end() || !found->second.object) return 0;
  // Deleting a stock object reports success and leaves it in the table.
  if (found->second.object->stock) return 1;
  // Refused while any slot holds it; the caller has to select something else first.
  if (found->second.object->selections > 0) return 0;
  gone = std::move(found->second.object);
  all.entries.erase(found);
  return 1;
}

BOOL DeleteDC(dc_handle dc) {
  std::shared_ptr<context> gone;
  {
    handle_table& all = table();
    const std::scoped_lock guard(all.lock);
    const auto found = all.entries.find(static_cast<uint32_t>(dc));
    if (found == all.entries.end() || !found->second.dc) return 0;
    // The number goes first, so no new caller can find the context. The table's lock is then let
    // go, because the context's lock has to be taken before it.
    gone = std::move(found->second.dc);
    all.entries.erase(found);
  }
  {
    const std::scoped_lock guard(gone->lock);
    const std::scoped_lock table_guard(table().lock);
    for (context::selection* slot : {&gone->bitmap, &gone->pen, &gone->brush, &gone->font}) {
      if (slot->object) --slot->object->selections;
      *slot = {};
    }
  }
  // Comes after the slots are emptied, since DeleteObject refuses a selected bitmap, and after the
  // table's lock is released, since DeleteObject takes it again.
  if (gone->owned_bitmap != gdi_handle::none) DeleteObject(gone->owned_bitmap);
  return 1;
}

gdi_handle GetCurrentObject(dc_handle dc, uint32_t type) {
  const auto target = find_context(dc);
  if (!target) return gdi_handle::none;
  const std::scoped_lock guard(target->lock);
  switch (type) {
    case OBJ_PEN: return target->pen.handle;
    case OBJ_BRUSH: return target->brush.handle;
    case OBJ_FONT: return target->font.handle;
    case OBJ_BITMAP: return target->bitmap.handle;
    default: return gdi_handle::none;
  }
}

// With a null `out` the result is the size needed; with too small a size it is 0 and nothing is
// written. Only bitmaps and fonts are described.
int GetObjectA(gdi_handle handle, int size, void* out) {
  const auto object = find_object(handle);
  if (!object) return 0;
  if (const auto* bitmap = std::get_if<bitmap_object>(&object->value)) {
    if (!out) return sizeof(BITMAP);
    if (size < static_cast<int>(sizeof(BITMAP))) return 0;
    const surface& pixels = **bitmap;
    *static_cast<BITMAP*>(out) = {0,
                                  pixels.width,
                                  pixels.height,
                                  std::abs(pixels.stride),
                                  1,
                                  static_cast<uint16_t>(pixels.bits),
                                  pixels.dib ? pixels.start : nullptr};
    return sizeof(BITMAP);
  }
  if (const auto* font = std::get_if<std::shared_ptr<font_object>>(&object->value)) {
    if (!out) return sizeof(LOGFONTA);
    if (size < static_cast<int>(sizeof(LOGFONTA))) return 0;
    *static_cast<LOGFONTA*>(out) = (*font)->logfont;
    return sizeof(LOGFONTA);
  }
  return 0;
}

size_t live_handles() {
  handle_table& all = table();
  const std::scoped_lock guard(all.lock);
  // Counts contexts too, and the 17 stock objects once they have been made.
  return all.entries.size();
}

const font_object& context::font_value() const {
  // Needs a selected font, which add_context provides; select_into then lets only fonts replace
  // it.
  return *std::get<std::shared_ptr<font_object>>(font.object->value);
}

}  // namespace gfx
