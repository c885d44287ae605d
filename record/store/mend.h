// Mending a write that was cut short by the death of its station.
#pragma once

#include "record/store/intents.h"

namespace record {

// Completes the write or takes it back, from the record as it is stored: the entry is linked into
// the chain of its record's file or freed, the chains and live counts of the files are put right,
// and their indexes made to hold exactly the keys that the stored record builds. An index whose
// tree the write left broken is built afresh. The caller holds the write locks of the intent's
// files.
void mend_write(int db, const intent& unfinished);

}  // namespace record
