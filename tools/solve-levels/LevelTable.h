#pragma once

#include <map>
#include <string>

#include "LevelSolver.h"

namespace rl::solve {

/// The levels table's column names and alignment, as two lines.
std::string TableHeader();

/// One level's row of the table, as one line without its line break.
std::string TableRow(const LevelSolution& s);

/// `document` with `rows` (one line each, by level) put into its levels table in level order,
/// every other row and every line outside the table kept as it was, and the count of distinct
/// signatures under the table written anew. A document without the table gets one at its end.
/// Throws std::invalid_argument, naming the line, when the table's columns are an older
/// solver's and not every row of it is given anew.
std::string WithRows(const std::string& document, const std::map<int, std::string>& rows);

}  // namespace rl::solve
