// Regions and the clip region of a context. Regions are values: selecting one copies it.
#include "platform/gfx/objects.h"

namespace gfx {
namespace {

// Accepts any two opposite corners: (5, 4, 1, 2) becomes {1, 2, 5, 4}.
rectangle ordered(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  return {std::min(left, right), std::min(top, bottom), std::max(left, right),
          std::max(top, bottom)};
}

// Null for a missing object or one of another kind. The result points into the object, so the
// caller must keep that object alive while using it.
region_object* region_of(gdi_object* object) {
  return object ? std::get_if<region_object>(&object->value) : nullptr;
}

// One mutex guards the contents of the region objects. It is not recursive, so read_region and
// write_region must not be called while it is held.
std::mutex& regions_lock() {
  static std::mutex lock;
  return lock;
}

}  // namespace

region_value read_region(const region_object& object) {
  const std::scoped_lock guard(regions_lock());
  return object.region;
}

void write_region(region_object& object, const region_value& value) {
  const std::scoped_lock guard(regions_lock());
  object.region = value;
}

// pixman takes unsigned sizes, so a negative one would wrap to a huge width. Clamping to 0 makes
// an inverted box an empty region.
region_value::region_value(const rectangle& box) {
  pixman_region32_init_rect(&region_, box.left, box.top,
                            static_cast<unsigned>(std::max(0, box.right - box.left)),
                            static_cast<unsigned>(std::max(0, box.bottom - box.top)));
}

// pixman's copy needs an initialised destination, hence the init first.
region_value::region_value(const region_value& other) {
  pixman_region32_init(&region_);
  pixman_region32_copy(&region_, &other.region_);
}

region_value& region_value::operator=(const region_value& other) {
  if (this != &other) pixman_region32_copy(&region_, &other.region_);
  return *this;
}

void region_value::intersect(const region_value& other) {
  pixman_region32_intersect(&region_, &region_, &other.region_);
}

void region_value::intersect(const rectangle& box) { intersect(region_value(box)); }

void region_value::subtract(const rectangle& box) {
  const region_value hole(box);
  pixman_region32_subtract(&region_, &region_, hole.get());
}

// The init call overwrites the region without freeing what it held, so the old contents are
// released first. `boxes` must therefore not point into this same region.
void region_value::set_boxes(const pixman_box32_t* boxes, int count) {
  pixman_region32_fini(&region_);
  pixman_region32_init_rects(&region_, boxes, count);
}

bool region_value::contains(int32_t x, int32_t y) const {
  return pixman_region32_contains_point(&region_, x, y, nullptr);
}

// Classifies by the number of boxes: an L shape takes two and is COMPLEXREGION.
int region_value::type() const {
  const int count = pixman_region32_n_rects(&region_);
  return count == 0 ? NULLREGION : count == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// The part of the buffer that may be painted: all of it without a clip, otherwise the clip cut to
// the buffer's edges. It takes no lock itself; ExcludeClipRect and PtVisible call it with the
// context's lock held.
region_value context::drawable() const {
  const surface& buffer = pixels();
  region_value area(rectangle{0, 0, buffer.width, buffer.height});
  if (clip) area.intersect(*clip);
  return area;
}

region_value context::drawable(const rectangle& box) const {
  region_value area = drawable();
  area.intersect(box);
  return area;
}

gdi_handle CreateRectRgn(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  if (fault_here("CreateRectRgn", dc_handle::none)) return gdi_handle::none;
  return add_object({region_object{region_value(ordered(left, top, right, bottom))}});
}

int CombineRgn(gdi_handle destination, gdi_handle first, gdi_handle second, int mode) {
  const auto target = find_object(destination);
  const auto a = find_object(first);
  // RGN_COPY ignores the second handle; reusing the first lets the check below pass whatever was
  // given.
  const auto b = mode == RGN_COPY ? a : find_object(second);
  region_object* out = region_of(target.get());
  const region_object* one = region_of(a.get());
  const region_object* two = region_of(b.get());
  if (!out || !one || !two) return RGN_ERROR;
  // Working on copies also lets the destination be an operand, since it is written after both have
  // been read.
  const region_value x = read_region(*one), y = read_region(*two);  // the three may be one
  region_value combined;
  pixman_region32_t* result = combined.get();
  switch (mode) {
    case RGN_AND: pixman_region32_intersect(result, x.get(), y.get()); break;
    case RGN_OR: pixman_region32_union(result, x.get(), y.get()); break;
    case RGN_DIFF: pixman_region32_subtract(result, x.get(), y.get()); break;
    case RGN_COPY: combined = x; break;
    // The union less the intersection: spans 0 to 4 and 2 to 6 leave 0 to 2 and 4 to 6.
    case RGN_XOR: {
      region_value both, either;
      pixman_region32_intersect(both.get(), x.get(), y.get());
      pixman_region32_union(either.get(), x.get(), y.get());
      pixman_region32_subtract(result, either.get(), both.get());
      break;
    }
    default: return RGN_ERROR;
  }
  // Reached just for a known mode, so an unknown one leaves the destination unchanged.
  write_region(*out, combined);
  return combined.type();
}

int SelectClipRgn(dc_handle dc, gdi_handle region) {
  const auto target = find_context(dc);
  if (!target || fault_here("SelectClipRgn", dc)) return RGN_ERROR;
  // No region means no clip. The drawable area is then the whole buffer, one rectangle, hence
  // SIMPLEREGION.
  if (region == gdi_handle::none) {
    const std::scoped_lock guard(target->lock);
    target->clip.reset();
    return SIMPLEREGION;
  }
  const auto object = find_object(region);
  const region_object* source = region_of(object.get());
  if (!source) return RGN_ERROR;
  // The region is copied before the context's lock is taken, so this function does not hold both
  // locks at once.
  region_value copy = read_region(*source);
  const std::scoped_lock guard(target->lock);
  target->clip = std::move(copy);
  return target->clip->type();
}

// Answers 1 when the clip was copied into `region`, 0 when there is no clip, in which case
// `region` is left alone, and -1 on failure.
int GetClipRgn(dc_handle dc, gdi_handle region) {
  const auto target = find_context(dc);
  const auto object = find_object(region);
  region_object* out = region_of(object.get());
  if (!target || !out || fault_here("GetClipRgn", dc)) return -1;
  region_value copy;
  {
    // The scope ends the context's lock before write_region takes the regions' lock.
    const std::scoped_lock guard(target->lock);
    if (!target->clip) return 0;
    copy = *target->clip;
  }
  write_region(*out, copy);
  return 1;
}

int ExcludeClipRect(dc_handle dc, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  const auto target = find_context(dc);
  if (!target || fault_here("ExcludeClipRect", dc)) return RGN_ERROR;
  const std::scoped_lock guard(target->lock);
  // An absent clip stands for the whole buffer, so it must be made explicit before anything can be
  // cut from it. Excluding {0, 0, 10, 4} from a 10 by 10 buffer leaves {0, 4, 10, 10}.
  if (!target->clip) target->clip = target->drawable();
  target->clip->subtract(ordered(left, top, right, bottom));
  return target->clip->type();
}

BOOL IntersectRect(rectangle* out, const rectangle* first, const rectangle* second) {
  if (!out || !first || !second) return 0;
  // Computed in full before `out` is written, so `out` may be one of the inputs.
  const rectangle both{std::max(first->left, second->left), std::max(first->top, second->top),
                       std::min(first->right, second->right),
                       std::min(first->bottom, second->bottom)};
  // Right and bottom are exclusive: {0, 0, 2, 2} and {2, 0, 4, 2} share an edge but no pixel, so
  // the answer is 0.
  if (both.left >= both.right || both.top >= both.bottom) {
    *out = {0, 0, 0, 0};
    return 0;
  }
  *out = both;
  return 1;
}

BOOL PtVisible(dc_handle dc, int32_t x, int32_t y) {
  const auto target = find_context(dc);
  // An unknown context gives -1, which also counts as true in a plain condition; a visible point
  // gives 1.
  if (!target) return -1;
  const std::scoped_lock guard(target->lock);
  return target->drawable().contains(x, y);
}

}  // namespace gfx
