// The cash customer of the point of sale: the name record "CASH", made when the database has none.
#pragma once

#include "common/record_layout.h"

namespace sales {

inline constexpr char cash_customer_id[] = "CASH";
inline constexpr char cash_customer_name[] = "CASH SALE";

struct cash_name {
  dma address;  // 0: it could not be found or made
  bool made;    // written now
};

// The name record whose ID is "CASH"; when there is none, one is written ("CASH SALE", with "CASH"
// as its user names). The search is made again under the name file's whole-file lock, which keeps
// out the other stations and the station's other tasks, so that two that find none at once make
// one record: the second takes the first one's.
cash_name find_or_add_cash_name(int db);

}  // namespace sales
