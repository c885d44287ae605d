// Requests to the outside services of the station, such as the inventory directory.
//
// A request block carries a code and a text. The service answers in the same block: its text
// becomes a block of the shared heap, which the caller frees with `shared_free`, and its length
// the answer's size. With no service for the code the request fails.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "common/export.h"

namespace pipes {

inline constexpr uint16_t inventory_directory = 3;

struct pipe_block {
  uint16_t code;
  const char* text;  // the request; after an answer, the answer's block
  int32_t length;    // of the text and its NUL; after an answer, the answer's size
  int32_t stamp;     // the low 32 bits of `now_stamp`
};

// 0 when the service answered; nonzero when there is none or it failed.
OMBRIX_EXPORT int pipe_request(pipe_block& block);

// The service of a request code; an empty function removes it. The service answers 0 after
// filling the block with a block of `shared_alloc`.
OMBRIX_EXPORT void set_service(uint16_t code, std::function<int(pipe_block&)> service);

// Blocks of the shared heap, zeroed. `shared_free` answers false for a block that is not one.
OMBRIX_EXPORT void* shared_alloc(size_t size);
OMBRIX_EXPORT bool shared_free(const void* block);

}  // namespace pipes
