/*
 * Searches the mark-up for the colour and the width separately, so their order does not matter,
 * and a missing one leaves its field in the task unchanged.
 */
#include "screen/graphics/outline_option.h"

#include <string>

#include "common/pws.h"
#include "platform/basecore/int64.h"
#include "platform/string/text.h"
#include "screen/graphics/colour_text.h"

namespace screen {
namespace {

constexpr size_t colour_length = 98;

}  // namespace

void parse_outline_option(std::string_view markup, PWS& pws) {
  if (const size_t at = markup.find(",c="); at != markup.npos) {
    std::string colour = text::text_upper(markup.substr(at + 3, colour_length));
    // Both "red" and "_red" reach trans_color as "_RED".
    if (!colour.starts_with('_')) colour.insert(0, 1, '_');
    pws.outline_colour = trans_color(colour);
  }
  if (size_t at = markup.find(",t"); at != markup.npos) {
    at += 2;
    if (at < markup.size() && markup[at] == '=') ++at;
    pws.outline_width = static_cast<uint16_t>(basecore::text_to_int64(markup.substr(at)));
  }
}

}  // namespace screen
