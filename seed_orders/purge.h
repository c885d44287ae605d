// The purge of closed orders and closed sales contracts dated on or before a cut-off day.
#pragma once

#include <cstdint>

namespace seed_orders {

// Purges, in the data set, every closed order dated (not 0) on or before `cut_off` and every
// closed sales contract dated on or before it. Each purged order leaves, in one group of writes
// with its deletion, the lists of its items and lots, the contract orders it drew on and the
// sales contracts that named it. The indexes are walked first and the documents purged after, so
// a deletion never moves a walk; each document is read again under its lock and purged only when
// it still qualifies. The number of documents purged.
int purge_closed_orders(int db, uint16_t cut_off);

// Exported by name: the cut-off day number as the entry's text.
void GlnPurgeZR();

}  // namespace seed_orders
