// The standard files, whose numbers and index handles are kept ready for every open database.
#pragma once

#include <array>
#include <atomic>
#include <string_view>

#include "common/index_descriptor.h"

enum class file_kind : size_t {
  name,
  customer,
  vendor,
  employee,
  ledger,
  job,
  inventory,
  inventory_aux,
  receipt,
  transaction,
  audit,
  sales_invoice,
  doc_number,
  wage_table,
  purchase_invoice,
  purchase_order,
  disbursement,
  sales_contract,
  seed_lot,
  price_table,
  time_ticket,
  journal_entry,
  paycheck,
  count,
};

inline constexpr size_t file_kind_count = static_cast<size_t>(file_kind::count);
// The kinds from `sales_contract` to `price_table` are the seed edition's files, which only its
// companies hold; the job-cost files after them (time tickets, journal entries, paychecks) are
// every company's.
inline constexpr size_t first_edition_kind = static_cast<size_t>(file_kind::sales_contract);

// The dictionary's name for each kind, in the order of `file_kind`.
inline constexpr std::array<std::string_view, file_kind_count> standard_file_names{
    "NAME",         "CUSTOMER", "VENDOR",      "EMPLOYEE", "GL",      "JOB",       "INVENTORY",
    "INVENTORYAUX", "CR",       "TRANSACTION", "EE",       "ZB",      "DOCNUMBER", "PAYTABLE",
    "ZK",           "PO",       "CD",          "CONTRACT", "SEEDLOT", "PRICETABLE", "TIMETICKET",
    "GJ",           "PJ"};

struct file_table {
  std::atomic<uint16_t> file_number;  // 0: not loaded; set after the handles
  std::array<std::atomic<index_handle>, max_indexes_per_file> indexes;

  std::atomic<dma> definition;          // the record that the handles were made from
  std::atomic<size_t> definition_hash;  // of its index definitions, as they were then

  index_handle index(int number) const { return indexes[number - 1]; }
};

// The tables of one database, by kind.
struct database_file_tables : std::array<file_table, file_kind_count> {
  file_table& of(file_kind kind) { return (*this)[static_cast<size_t>(kind)]; }
};
