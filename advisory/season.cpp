// The chemical factor and identity of a line, and the season totals of a label over the crop's
// other recommendations.
#include "advisory/season.h"

#include <algorithm>
#include <limits>
#include <unordered_map>

#include "advisory/records.h"
#include "platform/field/field.h"
#include "platform/string/compare.h"
#include "platform/string/quantities.h"
#include "platform/string/text.h"

namespace advisory {
namespace {

namespace rr = recommendation_records;

constexpr int64_t liquid_density_scale = 10'000'000;
constexpr int64_t liquid_factor_scale = 10;
constexpr int64_t default_density = 400;  // 4.00, a liquid's density when none is given
constexpr int64_t season_material_scale = 10;
constexpr std::string_view liquid_formulations[] = {"LIQ", "EC"};

// The whole code must match after trimming and upper-casing: " ec " is a liquid, "EC2" is not.
bool is_liquid(buf_block* chem) {
  const std::string formulation =
      text::text_upper(text::text_trim(field::fld_text(chem, rr::chem::formulation, 1)));
  for (const std::string_view liquid : liquid_formulations)
    if (formulation == liquid) return true;
  return false;
}

// What the walk needs of a label, and of a chemical, read once per walk.
struct label_facts {
  bool usable;
  dma chem;
  int64_t material, applications;
};
struct chem_facts {
  bool usable;
  dma identity;
  int64_t factor;
};

}  // namespace

// A dry chemical's factor is its density as stored. A liquid with density 0 and unit factor 1000
// gives 400 * 10,000,000 / 1000 * 10 = 40,000,000. Both inputs are at most 32 bits wide, so the
// products stay within 64 bits. A missing chemical, a liquid without a unit factor and a dry one
// without a density all end at `unit_factor_one`, never at 0, which would drop their rates from
// the totals.
int64_t chemical_factor(buf_block* chem) {
  if (!chem) return unit_factor_one;
  const int64_t density = header_of(chem, rr::chem::density);
  int64_t factor = density;
  if (is_liquid(chem)) {
    const int64_t unit = header_of(chem, rr::chem::unit_factor);
    factor = unit ? (density ? density : default_density) * liquid_density_scale / unit *
                        liquid_factor_scale
                  : 0;
  }
  return factor ? factor : unit_factor_one;
}

// Chemicals that share an identity link count as one in the season totals: one at address 70
// without a link and one at 90 linked to 70 both answer 70.
dma chemical_identity(buf_block* chem, dma address) {
  const dma identity = field::fld_num(chem, rr::chem::identity_link, 1);
  return identity ? identity : address;
}

// A stored limit of 25 becomes 250; 0 stays 0 and still means no limit.
int64_t season_material_of(buf_block* label) {
  return header_of(label, rr::label::season_material) * season_material_scale;
}

int64_t season_applications_of(buf_block* label) {
  return header_of(label, rr::label::season_applications);
}

season_totals season_walk(int db, const work_block& block, dma identity, int64_t material,
                          int64_t applications) {
  season_totals totals{0, 0, material, applications};
  // The crop comes from the screen, not from the stored `crop_link`, so a newly typed crop is the
  // one measured. Without a readable crop the caller's limits go back unchanged with a count of 0.
  const unique_buf crop = read_linked(db, block, crop_file, link_at(block, cr));
  if (!crop) return totals;
  std::unordered_map<dma, label_facts> labels;
  std::unordered_map<dma, chem_facts> chems;
  const auto label_of = [&](dma address) -> const label_facts& {
    // The entry goes in as unusable before the read, so a label that does not read is tried only
    // once per walk. The references returned stay valid while the map grows, as `unordered_map`
    // does not move its elements.
    auto [at, added] = labels.try_emplace(address, label_facts{});
    if (added) {
      if (const unique_buf label = read_linked(db, block, label_file, address)) {
        at->second = {true, field::fld_num(label.get(), rr::label::chem_link, 1),
                      season_material_of(label.get()), season_applications_of(label.get())};
      }
    }
    return at->second;
  };
  const auto chem_of = [&](dma address) -> const chem_facts& {
    auto [at, added] = chems.try_emplace(address, chem_facts{});
    if (added) {
      if (const unique_buf chem = read_linked(db, block, chem_file, address)) {
        at->second = {true, chemical_identity(chem.get(), address), chemical_factor(chem.get())};
      }
    }
    return at->second;
  };

  namespace rec = rr::recommendation;
  __int128 total = 0;  // rates of any size add up without wrapping
  const int entries = field::fld_count_num(crop.get(), rr::crop::recommendations);
  for (int n = 1; n <= entries; ++n) {
    const auto address = static_cast<dma>(field::fld_num(crop.get(), rr::crop::recommendations, n));
    if (!address || address == block.current_address) continue;
    // An entry that does not read is passed over, as the interval walk does: ending here would
    // leave the older applications out of the limits.
    const unique_buf other = read_linked(db, block, advisory_file, address);
    if (!other) continue;
    if (header_of(other.get(), rec::flags) & rec::left_out_of_totals) continue;
    const int lines = field::fld_count_num(other.get(), rec::label_links);
    for (int line = 1; line <= lines; ++line) {
      const auto label_link = static_cast<dma>(field::fld_num(other.get(), rec::label_links, line));
      if (!label_link) break;
      const label_facts& label = label_of(label_link);
      if (!label.usable) continue;
      // A label without a chemical asks for address 0, which `read_linked` answers with null, so
      // its line is passed over.
      const chem_facts& chem = chem_of(label.chem);
      if (!chem.usable || chem.identity != identity) continue;
      ++totals.count;
      // Multiplying before dividing keeps the fraction until the end of each line, where it is
      // cut: at a factor of half `unit_factor_one` a rate of 5 adds 2, and two such lines add 4.
      total +=
          static_cast<__int128>(text::text_to_long(field::fld_text(other.get(), rec::rate, line))) *
          chem.factor / unit_factor_one;
      // A limit of 0 on another label is skipped, as it means none. Starting from 250, labels with
      // 0, 300 and 180 leave 180.
      if (label.material && label.material < totals.material) totals.material = label.material;
      if (label.applications && label.applications < totals.applications) {
        totals.applications = label.applications;
      }
    }
  }
  constexpr auto most = static_cast<__int128>(std::numeric_limits<int64_t>::max());
  // The sum is held to the 64-bit range before the cast, so a huge total stays huge and keeps its
  // sign rather than wrapping.
  totals.total = static_cast<int64_t>(std::clamp(total, -most, most));
  return totals;
}

}  // namespace advisory
