// Bitmaps as JPEG bytes, through libjpeg: the demo company's photographs and the tests' fixtures.
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

#include <csetjmp>
#include <cstdlib>

#include "platform/gfx/paint.h"

namespace gfx {
namespace {

constexpr int rgb_bytes = 3;

struct jpeg_fault {
  jpeg_error_mgr manager;
  std::jmp_buf back;
};

void jpeg_error_exit(j_common_ptr info) {
  std::longjmp(reinterpret_cast<jpeg_fault*>(info->err)->back, 1);
}

// Compresses `rows` (R, G, B) into a buffer of libjpeg's that the caller frees. Nothing with a
// destructor lives between the jump's target and the library's calls.
bool compress(const uint8_t* rows, int32_t width, int32_t height, int quality,
              unsigned char** out, unsigned long* size) {
  jpeg_compress_struct info{};
  jpeg_fault fault{};
  info.err = jpeg_std_error(&fault.manager);
  fault.manager.error_exit = jpeg_error_exit;
  if (setjmp(fault.back) != 0) {
    jpeg_destroy_compress(&info);
    return false;
  }
  jpeg_create_compress(&info);
  jpeg_mem_dest(&info, out, size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = rgb_bytes;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<uint8_t*>(rows) +
                   static_cast<size_t>(info.next_scanline) * width * rgb_bytes;
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  return true;
}

}  // namespace

std::vector<uint8_t> write_jpeg(gdi_handle bitmap, int quality) {
  const auto picture = rgb_rows(bitmap);
  if (!picture || quality < 1 || quality > 100) return {};
  unsigned char* out = nullptr;
  unsigned long size = 0;
  const bool made = compress(picture->rows.data(), picture->width, picture->height, quality,
                              &out, &size);
  std::vector<uint8_t> bytes;
  if (made && out) bytes.assign(out, out + size);
  std::free(out);
  return bytes;
}

}  // namespace gfx
