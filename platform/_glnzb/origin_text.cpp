/*
 * Joins a pack text and a location with ':' and splits them again at the last one.
 */
#include "platform/_glnzb/origin_text.h"

namespace glnzb {
namespace {
constexpr char separator = ':';
}  // namespace

std::string describe_element(std::string_view pack, std::string_view location) {
  // A pack text "A:B" without location must become "A:B:", or the split would take "B" for the
  // location.
  if (location.empty() && pack.find(separator) == std::string_view::npos) return std::string(pack);
  std::string joined(pack);
  joined += separator;
  joined += location;
  return joined;
}

std::pair<std::string, std::string> code_description(std::string_view origin) {
  const size_t at = origin.rfind(separator);
  if (at == std::string_view::npos) return {std::string(origin), std::string()};
  return {std::string(origin.substr(0, at)), std::string(origin.substr(at + 1))};
}

}  // namespace glnzb
