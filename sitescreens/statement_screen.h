// The "STATEMENTS" screen: a statement form printed from the main menu.
#pragma once

namespace sitescreens {

// Fills the titles from the company's defaults, the run's dates and "N" for marked entries.
void statement_start();
// Prints the statement of the screen's form on the task's printer; the job's file goes into prompt
// 8, the number of lines into prompt 9.
void print_statement();

}  // namespace sitescreens
