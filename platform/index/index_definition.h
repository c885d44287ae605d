// The text that defines an index: one occurrence of text field 11 of a file's definition.
//
//   label ; root ; segment ; segment ...
//
// The label is for people. The root is the address of the index's root block, in decimal; whoever
// writes a new definition gives 0, and `index_define` fills it in. A segment is
//
//   field , type , length [ , letters [ , code set ] ]
//
// with the numbers of `key_segment`, and as letters any of
//
//   U  upper-case the text        E  no key when the value is empty
//   O  one key per occurrence     K  one key per word
//
// A K segment ends the key; segments behind it only name more text fields to take words from, and
// have length 0. The key length is the sum of the segments' widths, made even: at most 240.
//
//   "Name;0;3,8,12,UO;-2,2,2;0,12,2"
//
// is 12 upper-case characters of each occurrence of text field 3, header value -2, and the
// occurrence's number.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "common/export.h"
#include "common/index_descriptor.h"

namespace indexes {

// The descriptor, without file and index number; or nothing, with the reason in `fault`.
OMBRIX_EXPORT std::optional<index_descriptor> parse_definition(std::string_view text,
                                                               std::string& fault);

// Checks the segments and sets the key length; else gives the reason.
OMBRIX_EXPORT const char* complete_descriptor(index_descriptor& index);

// The same definition with another root.
OMBRIX_EXPORT std::string with_root(std::string_view text, dma root);

}  // namespace indexes
