// What the installation's report screens share: the document the opener hands over, found by
// its number, the texts of dates, amounts and columns, the name and address lines, and the
// printing of the lines that make the report.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/pws.h"
#include "platform/basecore/object_table.h"

namespace sitescreens {

inline constexpr int price_places = 4, amount_places = 2;

// The task that started the report: its hand-over text names the document.
PWS& opener_of(PWS& pws);
// The number handed over: the report's own hand-over text, else its opener's.
std::string handed_number(PWS& task);
// The last number of a run of documents handed over with it (the second hand-over text, from the
// same task as the first); empty or the same number for one document.
std::string handed_last_number(PWS& task);

// The document of that number in its file's number index (index 1); null when there is none. The
// index may go on after the number (the sales orders' status word follows it): the first key at or
// after the number is taken when its record has that number in text `number_field`.
unique_buf find_document(int db, std::string_view file_name, std::string_view number,
                         int number_field = 1);

// A day number as the screens show a date: month, day and year with slashes.
std::string date_text(int64_t day);
// Hundredths as a amount with two decimals.
std::string money(int64_t hundredths);
// The text filled with blanks to `width` on the right, or on the left.
std::string padded(std::string text, size_t width);
std::string right(const std::string& text, size_t width);

// `label`, the name's number and name, then the lines of its address.
std::vector<std::string> name_lines(int db, dma name, std::string_view label);
// An item's number.
std::string item_number(int db, dma item);
// An entry's amount in the transaction, by the entry number text `field` of the document names.
int64_t entry_amount(buf_block* document, buf_block* transaction, int field, int occurrence);

// Prints the lines under `title` on the printer `how` names as `printer_open` takes it, else on
// the default one.
void print(const std::vector<std::string>& lines, std::string_view title, std::string_view how);
// Whether the report's confirmation "OK" was not answered "N".
bool confirmed(const PWS& task);

}  // namespace sitescreens
