// Messages, questions and text entry. Every one goes into the transcript, and every answer comes
// from the script (see transcript.h), so nothing here ever waits.
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

#include "common/export.h"

// Flag words of messages.
namespace msg_flags {
inline constexpr uint32_t detail = 0x2;
inline constexpr uint32_t password_entry = detail;  // of a text entry: the answer is a secret
inline constexpr uint32_t internal = 0x4;
inline constexpr uint32_t warning = 0x44;
inline constexpr uint32_t question = 0x400;
inline constexpr uint32_t notice = 0x800;
inline constexpr uint32_t refusal = 0x2000000;
inline constexpr uint32_t runtime_fault = 0x800000;
inline constexpr uint32_t high_water_fault = 0x800001;
inline constexpr uint32_t reopen_notice = 0x800002;
inline constexpr uint32_t io_fault = 0x800004;
inline constexpr uint32_t library_write_fault = 0x800005;
inline constexpr uint32_t growth_notice = 0x800006;
inline constexpr uint32_t header_write_fault = 0xa00006;
inline constexpr uint32_t structure_fault = 0x2800000;
}  // namespace msg_flags

namespace error {

inline constexpr char line_break = '\xFE';

OMBRIX_EXPORT void msg_init();

OMBRIX_EXPORT void msg_show(uint32_t flags, std::string_view text);
OMBRIX_EXPORT void msg_box(uint32_t flags, std::string_view text, int row, int column);
OMBRIX_EXPORT void msg_note(std::string_view text, int row, int column);

// Yes or no; the default is no.
OMBRIX_EXPORT bool msg_ask(uint32_t flags, std::string_view question, int row, int column);
OMBRIX_EXPORT bool msg_ask2(uint32_t flags, std::string_view question, int row, int column);
OMBRIX_EXPORT bool msg_ask3(uint32_t flags, int row, int column, std::string_view question);

// Takes a text of the `allowed` characters (any, when empty). The default is the first allowed
// character, so that a prompt which repeats until it gets one ends; else the empty text.
OMBRIX_EXPORT std::string msg_input(uint32_t flags, std::string_view question, int row, int column,
                                    std::string_view allowed);

OMBRIX_EXPORT void version_register(std::string_view version, std::string_view tag);
OMBRIX_EXPORT std::string registered_version(std::string_view tag);  // empty when there is none

// Reports a fault that reached the outermost frame of a thread.
OMBRIX_EXPORT void fault_filter(const std::exception_ptr& fault);

}  // namespace error
