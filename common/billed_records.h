// The marks that job billing leaves on the records it bills, and the links between a job and the
// sales invoices that billed it. Each billed record marks a billed line by a pair of line fields:
// a number field with the invoice's link and a text field with the day it was billed (eight
// digits). A record of any kind other than a time ticket or a journal entry is a purchase invoice.
#pragma once

#include <string_view>

#include "common/general_journal_record.h"
#include "common/purchasing_records.h"
#include "common/timeticket_records.h"

namespace billed_records {

// The stored time ticket ("TIMETICKET"): index 1 is the employee's name link (number field 1),
// then the period start (header -2, a day number).
namespace timeticket {
inline constexpr std::string_view file_name = timeticket_record::file_name;
inline constexpr int name_link = timeticket_record::name_link;  // number field, occurrence 0
inline constexpr int job_links = timeticket_record::job_links;  // number field, per line
inline constexpr int billed_invoice_links = timeticket_record::billed_invoice_links;
inline constexpr int job_billed = timeticket_record::job_billed;      // text, per line
inline constexpr int period_start = timeticket_record::period_start;  // a day number
inline constexpr int period_start_width = timeticket_record::header_width;
}  // namespace timeticket

// The general journal's entry ("GJ").
namespace gj {
inline constexpr std::string_view file_name = gj_record::file_name;
inline constexpr int billed_invoice_links = 6;  // number field, per line
inline constexpr int job_billed = 18;           // text, per line
}  // namespace gj

// The job ("JOB"): the sales invoices that billed it.
namespace job {
inline constexpr int invoice_links = 17;  // number field, one per invoice
}  // namespace job

// The pair of fields that marks a billed line of one kind of record.
struct billed_mark {
  int link_field;  // number field: the invoice that billed the line
  int text_field;  // text field: the day it was billed
};

inline constexpr billed_mark timeticket_mark{timeticket::billed_invoice_links,
                                             timeticket::job_billed};
inline constexpr billed_mark gj_mark{gj::billed_invoice_links, gj::job_billed};
inline constexpr billed_mark purchase_mark{
    purchasing_records::purchase_invoice::billed_invoice_links,
    purchasing_records::purchase_invoice::job_billed};

}  // namespace billed_records
