/*
 * Keeps the page geometry, printer name and font of the calling task in a block that hangs on its
 * `PWS`. Only `print_block_of_task` creates that block; the setters and `print_page_get` use an
 * existing one and do nothing without it, so a task must call it first.
 */
#include <algorithm>
#include <cstring>

#include "common/find_pws.h"
#include "platform/printout/printout.h"
#include "platform/string/compare.h"

namespace printout {
namespace {

using text::copy_text;

print_block* existing() {
  PWS* pws = find_pws();
  return pws ? static_cast<print_block*>(pws->print_block) : nullptr;
}

}  // namespace

print_block* print_block_of_task() {
  PWS* pws = find_pws();
  if (!pws) return nullptr;
  // Taken from the task's private heap on the first call; later calls return the same block.
  if (!pws->print_block) pws->print_block = pws->private_heap->allocate(sizeof(print_block));
  return static_cast<print_block*>(pws->print_block);
}

void print_page_set(int32_t page_lines, int32_t page_chars) {
  if (print_block* block = existing()) {
    block->page_lines = page_lines;
    block->page_chars = page_chars;
  }
}

void print_page_get(int32_t* page_lines, int32_t* page_chars) {
  const print_block* block = existing();
  if (!block) return;
  // A zero field counts as not set and leaves the caller's value alone: with 6600 lines and 0
  // characters stored, only `*page_lines` changes.
  if (page_lines && block->page_lines) *page_lines = block->page_lines;
  if (page_chars && block->page_chars) *page_chars = block->page_chars;
}

void print_set_name(std::string_view name) {
  if (print_block* block = existing())
    copy_text(block->printer_name, sizeof block->printer_name, name);
}

void print_reset() {
  if (print_block* block = existing()) ++block->resets;
}

void print_restart(int32_t mode) {
  if (print_block* block = existing()) {
    ++block->restarts;
    block->restart_mode = mode;
  }
}

void print_set_font(std::string_view face, uint16_t size, std::string_view device) {
  if (print_block* block = existing()) {
    copy_text(block->font_face, sizeof block->font_face, face);
    block->font_size = size;
    copy_text(block->font_device, sizeof block->font_device, device);
  }
}

void print_default_font(char* face, uint16_t* size) {
  // `face` must have room for 40 bytes, the size of `font_face`.
  if (face) copy_text(face, 40, default_font_face);
  // The size is a default only: a caller's nonzero value stays.
  if (size && *size == 0) *size = default_font_size;
}

}  // namespace printout
