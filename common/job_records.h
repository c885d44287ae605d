// The stored job ("JOB"): a piece of work done for a customer, or a job class, the template whose
// tree of sub-job classes is copied into real jobs. The job module writes it; the time tickets,
// the purchase invoices, the look-ups and job billing read it and append to its activity lists.
//
// Text fields hold whole prompt texts (all lines); number fields hold record links, one per
// occurrence; header values are fixed-width integers at negative field numbers.
#pragma once

#include <cstdint>
#include <string_view>

namespace job_record {

inline constexpr std::string_view file_name = "JOB";

// Text fields.
inline constexpr int number = 1;        // "NU": the key of the first index, trimmed, <= 20 chars
inline constexpr int title = 2;         // "TI"
inline constexpr int description = 3;   // "DE", lines
inline constexpr int comments = 4;      // "PT", lines
inline constexpr int terms = 5;         // "TP", from the customer
inline constexpr int ib_text = 6;       // "IB"
inline constexpr int document_file = 7;  // "PDF"
inline constexpr int estimate_quantities = 18;  // "QO"
inline constexpr int estimate_descriptions = 19;  // "DS"
inline constexpr int estimate_pcd = 20;  // "PCD"
inline constexpr int estimate_prices = 21;  // "UP"
inline constexpr int cp_text = 22;       // "CP"
inline constexpr int cq_text = 23;       // "CQ"
inline constexpr int schedule_dates = 24;  // "SDT"
inline constexpr int schedule_descriptions = 25;  // "SDS", a row's lines joined by 0xFE
inline constexpr int schedule_sgp = 26;  // "SGP"
inline constexpr int schedule_marks = 27;  // "SCM"
inline constexpr int class_number = 28;  // "CL": the number of the class the job was made from
inline constexpr int un_text = 29;       // "UN"

inline constexpr size_t number_key_limit = 20;

// Number fields.
inline constexpr int owner_link = 1;  // "OW": the customer's name record
inline constexpr int lo_link = 2;
inline constexpr int ar_link = 3;
inline constexpr int gc_link = 4;
inline constexpr int master_link = 6;  // "MJ": the job whose sub-job list holds this one
inline constexpr int labor_links = 7;  // time tickets with lines charged to the job
inline constexpr int allocation_links = 8;  // journal entries that allocated inventory to it
inline constexpr int purchase_links = 9;  // purchase invoices with lines charged to it
inline constexpr int wip_account = 10;  // "GL"
inline constexpr int wip_labor_account = 11;  // "LG"
inline constexpr int estimate_items = 15;  // "IN", at the line's occurrence
inline constexpr int po_links = 16;  // purchase orders with lines for the job
inline constexpr int invoice_links = 17;  // sales invoices that billed the job
inline constexpr int subjob_links = 18;  // "SJ"
inline constexpr int st_link = 19;
inline constexpr int centre_levels = 20;  // occurrences 1 to 4: "GP" and the three after it
inline constexpr int schedule_employees = 21;  // 50 occurrences per schedule row
inline constexpr int schedule_equipment = 22;  // 25 occurrences per schedule row
inline constexpr int class_link = 23;  // "CL": the class the job was made from

inline constexpr int centre_level_count = 4;
inline constexpr int employees_per_row = 50;
inline constexpr int equipment_per_row = 25;

// Header values: field number and width in bytes.
struct header_value {
  int field;
  int width;
};
inline constexpr header_value flags{-2, 2};  // "FL"
inline constexpr header_value cost_total{-10, 8};  // "AS"
inline constexpr header_value billed_total{-18, 8};  // "AP"
inline constexpr header_value bd_date{-20, 2};
inline constexpr header_value sd_date{-22, 2};
inline constexpr header_value cd_date{-24, 2};
inline constexpr header_value contract_amount{-32, 8};  // "PA"
inline constexpr header_value iv_amount{-40, 8};
inline constexpr header_value ca_amount{-48, 8};  // "CA", added to "PA" in "PL"
inline constexpr header_value re_amount{-56, 8};
inline constexpr header_value pc_value{-60, 4};
inline constexpr header_value estimate_amount{-84, 8};  // "PE"
inline constexpr header_value pd_date{-86, 2};

// Bits of `flags`, as the status code set's digits give them (digit n is bit n).
namespace flag {
inline constexpr uint16_t code0 = 0x1;    // code "0"; other modules refuse it like a closed job
inline constexpr uint16_t closed = 0x2;   // code "1"
inline constexpr uint16_t job_class = 0x20;  // code "5"
// What the time tickets and purchase invoices refuse to charge, and a master may not be.
inline constexpr uint16_t not_chargeable = code0 | closed;
}  // namespace flag

}  // namespace job_record
