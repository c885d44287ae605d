#include <array>

#include "printers/selection.h"

namespace printers {
namespace {

struct paper {
  int width, length;
  int16_t code;
};

// First match counts: 850 x 1300 is 14, never a later code of the same size.
constexpr std::array<paper, 36> papers = {{
    {850, 1100, 1},   {850, 1400, 5},   {1100, 1700, 3},  {1700, 1100, 4},  {550, 850, 6},
    {750, 1050, 7},   {1169, 1654, 8},  {827, 1169, 9},   {583, 827, 11},   {984, 1394, 12},
    {717, 1012, 13},  {850, 1300, 14},  {846, 1083, 15},  {1000, 1400, 16}, {388, 888, 19},
    {413, 950, 20},   {388, 750, 37},   {1350, 1100, 39}, {450, 1038, 21},  {450, 1100, 22},
    {500, 1150, 23},  {1800, 2400, 24}, {2400, 3600, 25}, {3600, 4800, 26}, {433, 866, 27},
    {1276, 1803, 29}, {902, 1276, 30},  {638, 902, 28},   {449, 638, 31},   {449, 902, 32},
    {984, 1390, 33},  {693, 984, 34},   {693, 492, 35},   {433, 906, 36},   {363, 650, 38},
    {850, 1200, 40},
}};

}  // namespace

int16_t paper_code(int width, int length) {
  for (const paper& p : papers) {
    if (p.width == width && p.length == length) return p.code;
  }
  return 256;
}

}  // namespace printers
