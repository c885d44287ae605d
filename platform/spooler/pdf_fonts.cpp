// cairo's faces for PDF text. Each is made over an FreeType face of its own, opened from the same
// file as the graphics layer's: the graphics layer sets the size and the transform of its faces
// for each text it measures or draws, and cairo keeps the size it set last on a face, so the two
// must not share one.
#include "platform/spooler/pdf_fonts.h"

#include <cairo-ft.h>

#include <map>
#include <mutex>
#include <tuple>

namespace spooler {
namespace {

struct face_cache {
  std::mutex lock;
  FT_Library library = nullptr;
  std::map<std::tuple<std::string, int, bool>, cairo_font_face_t*> faces;
};

face_cache& cache() {
  static face_cache* const faces = new face_cache();  // lives as long as the process
  return *faces;
}

const cairo_user_data_key_t freetype_face_key{};

void done_face(void* face) { FT_Done_Face(static_cast<FT_Face>(face)); }

}  // namespace

cairo_font_face_t* pdf_face(const std::string& file, int index, bool bold) {
  face_cache& all = cache();
  const std::scoped_lock guard(all.lock);
  const auto key = std::tuple(file, index, bold);
  if (const auto found = all.faces.find(key); found != all.faces.end()) return found->second;
  if (!all.library && FT_Init_FreeType(&all.library) != 0) {
    all.library = nullptr;
    return nullptr;
  }
  // A face that cannot be opened is not remembered: it is tried again for the next text.
  FT_Face face = nullptr;
  if (FT_New_Face(all.library, file.c_str(), index, &face) != 0) return nullptr;
  cairo_font_face_t* made = cairo_ft_font_face_create_for_ft_face(face, FT_LOAD_NO_HINTING);
  if (cairo_font_face_status(made) != CAIRO_STATUS_SUCCESS ||
      cairo_font_face_set_user_data(made, &freetype_face_key, face, done_face) !=
          CAIRO_STATUS_SUCCESS) {
    cairo_font_face_destroy(made);
    FT_Done_Face(face);
    return nullptr;
  }
  if (bold) cairo_ft_font_face_set_synthesize(made, CAIRO_FT_SYNTHESIZE_BOLD);
  all.faces.emplace(key, made);
  return made;
}

}  // namespace spooler
