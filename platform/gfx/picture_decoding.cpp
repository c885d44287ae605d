// Pictures read whole from bytes or a file: BMP through the library's own DIB reader, JPEG through
// libjpeg, PNG through libpng's simplified interface, told apart by their first bytes.
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>
#include <png.h>

#include <csetjmp>
#include <cstring>
#include <fstream>
#include <span>
#include <vector>

#include "common/little_endian.h"
#include "platform/gfx/dib.h"
#include "platform/gfx/paint.h"

namespace gfx {
namespace {

constexpr size_t bmp_file_header_size = 14;
constexpr size_t bmp_size_offset = 2;
constexpr uint8_t png_signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr uint8_t jpeg_signature[] = {0xFF, 0xD8, 0xFF};
constexpr size_t largest_picture_file = size_t{256} << 20;

bool starts_with(const uint8_t* bytes, size_t length, std::span<const uint8_t> signature) {
  return length >= signature.size() && std::memcmp(bytes, signature.data(), signature.size()) == 0;
}

gdi_handle from_image(const image32& image) {
  auto pixels = make_surface(image.width, image.height, 32, false);
  if (!pixels) return gdi_handle::none;
  for (int32_t y = 0; y < image.height; ++y) {
    auto* const row = reinterpret_cast<uint32_t*>(pixels->top + static_cast<size_t>(y) * pixels->stride);
    for (int32_t x = 0; x < image.width; ++x) row[x] = image.at(x, y) | 0xFF000000u;
  }
  return add_object({std::move(pixels)});
}

// A BMP file: the size its header claims must lie within the bytes, and the DIB must be whole.
gdi_handle read_bmp(const uint8_t* bytes, size_t length) {
  if (length < bmp_file_header_size) return gdi_handle::none;
  const uint32_t claimed = load_le<uint32_t>(bytes + bmp_size_offset);
  const size_t usable = claimed >= bmp_file_header_size && claimed <= length ? claimed : length;
  const uint8_t* const packed = bytes + bmp_file_header_size;
  const size_t packed_length = usable - bmp_file_header_size;
  if (!dib_is_whole(packed, packed_length, DIB_RGB_COLORS)) return gdi_handle::none;
  const auto* info = reinterpret_cast<const BITMAPINFO*>(packed);
  const auto image = decode_dib(info, packed + dib_pixels_offset(packed, DIB_RGB_COLORS),
                                DIB_RGB_COLORS, packed_length);
  return image ? from_image(*image) : gdi_handle::none;
}

gdi_handle read_png_bytes(const uint8_t* bytes, size_t length) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes, length)) return gdi_handle::none;
  image.format = PNG_FORMAT_BGRA;  // the bytes of a 0xAARRGGBB word
  auto pixels = make_surface(static_cast<int32_t>(image.width), static_cast<int32_t>(image.height),
                             32, false);
  if (!pixels || !png_image_finish_read(&image, nullptr, pixels->start, pixels->stride, nullptr)) {
    png_image_free(&image);
    return gdi_handle::none;
  }
  return add_object({std::move(pixels)});
}

// libjpeg reports a fault by calling `error_exit`, which must not return: it jumps back to the
// reader, which answers none.
struct jpeg_fault {
  jpeg_error_mgr manager;
  std::jmp_buf back;
};

void jpeg_error_exit(j_common_ptr info) {
  std::longjmp(reinterpret_cast<jpeg_fault*>(info->err)->back, 1);
}
void jpeg_quiet(j_common_ptr, int) {}

// Decodes into `pixels`, made once the size is known. Nothing with a destructor lives between the
// jump's target and the library's calls.
bool decode_jpeg(const uint8_t* bytes, size_t length, std::shared_ptr<surface>& pixels) {
  jpeg_decompress_struct info{};
  jpeg_fault fault{};
  info.err = jpeg_std_error(&fault.manager);
  fault.manager.error_exit = jpeg_error_exit;
  fault.manager.emit_message = jpeg_quiet;
  if (setjmp(fault.back) != 0) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, bytes, static_cast<unsigned long>(length));
  jpeg_read_header(&info, TRUE);
  info.out_color_space = JCS_EXT_BGRA;  // the bytes of a 0xAARRGGBB word
  jpeg_start_decompress(&info);
  pixels = make_surface(static_cast<int32_t>(info.output_width),
                        static_cast<int32_t>(info.output_height), 32, false);
  if (!pixels || info.output_components != 4) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = pixels->top + static_cast<size_t>(info.output_scanline) * pixels->stride;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

gdi_handle read_jpeg(const uint8_t* bytes, size_t length) {
  std::shared_ptr<surface> pixels;
  if (!decode_jpeg(bytes, length, pixels)) return gdi_handle::none;
  return add_object({std::move(pixels)});
}

}  // namespace

gdi_handle read_picture(const void* data, size_t length) {
  const auto* const bytes = static_cast<const uint8_t*>(data);
  if (!bytes || fault_here("read_picture", dc_handle::none)) return gdi_handle::none;
  if (length >= 2 && bytes[0] == 'B' && bytes[1] == 'M') return read_bmp(bytes, length);
  if (starts_with(bytes, length, png_signature)) return read_png_bytes(bytes, length);
  if (starts_with(bytes, length, jpeg_signature)) return read_jpeg(bytes, length);
  return gdi_handle::none;
}

gdi_handle read_picture_file(const std::string& path) {
  std::ifstream file(path, std::ios::binary | std::ios::ate);
  if (!file) return gdi_handle::none;
  const std::streamoff size = file.tellg();
  if (size <= 0 || static_cast<size_t>(size) > largest_picture_file) return gdi_handle::none;
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  file.seekg(0);
  if (!file.read(reinterpret_cast<char*>(bytes.data()), size)) return gdi_handle::none;
  return read_picture(bytes.data(), bytes.size());
}

}  // namespace gfx
