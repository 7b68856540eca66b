/*
 * Turns solved levels into rows of a Markdown table and merges them into a document that may
 * already hold one. The document is split into lines, the table is found by the start of its
 * header, its rows are collected by level number with the new ones taking precedence, and all is
 * written out again. The count line is worked out from the text of the merged rows, so a change to
 * the columns must be made in the header, the row and the cell constants together.
 */
#include "LevelTable.h"

#include <cstdio>
#include <set>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace rl::solve {

namespace {

// Finds tables with older columns too, as long as the first two are the same; WithRows then
// compares the full header to tell them apart.
constexpr const char* kHeaderStart = "| Level | Accident and parts |";
constexpr const char* kCountStart = "Distinct signatures";
/// The cells, after the level's, that make its signature.
constexpr int kFirstSignatureCell = 3;
// Cells 3 to 7, counted from 0: way, overshoot, must wait, must hurry and runs.
constexpr int kSignatureCells = 5;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Text after the last bar is no cell, so a "not proven" note stays out: "| 7 | a | note" gives "7"
// and "a".
std::vector<std::string> Cells(const std::string& row) {
  std::vector<std::string> cells;
  std::size_t at = row.find('|');
  while (at != std::string::npos) {
    const std::size_t next = row.find('|', at + 1);
    if (next == std::string::npos) break;
    std::string cell = row.substr(at + 1, next - at - 1);
    const std::size_t first = cell.find_first_not_of(' ');
    const std::size_t last = cell.find_last_not_of(' ');
    cells.push_back(first == std::string::npos ? "" : cell.substr(first, last - first + 1));
    at = next;
  }
  return cells;
}

/// The level a row is about, or 0 when its first cell is not a level number.
int LevelOf(const std::string& row) {
  const std::vector<std::string> cells = Cells(row);
  if (cells.empty() || cells[0].empty()) return 0;
  for (const char c : cells[0]) {
    if (c < '0' || c > '9') return 0;
  }
  // Only digits get this far, so stoi finds a number; one too large for int throws
  // std::out_of_range.
  return std::stoi(cells[0]);
}

std::string CountLine(const std::map<int, std::string>& rows) {
  std::set<std::vector<std::string>> signatures;
  // A level and its mirror image ask the same question: left and right count as one way here.
  std::set<std::vector<std::string>> unmirrored;
  for (const auto& [level, row] : rows) {
    const std::vector<std::string> cells = Cells(row);
    // A row with fewer than eight cells adds no signature, yet the total below still counts its
    // level.
    if (int(cells.size()) < kFirstSignatureCell + kSignatureCells) continue;
    std::vector<std::string> signature(cells.begin() + kFirstSignatureCell,
                                       cells.begin() + kFirstSignatureCell + kSignatureCells);
    signatures.insert(signature);
    if (signature[0] == "left" || signature[0] == "right") signature[0] = "one way";
    unmirrored.insert(signature);
  }
  return std::string(kCountStart) +
         " (way, overshoot, must wait, must hurry, runs): " + std::to_string(signatures.size()) +
         " among " + std::to_string(rows.size()) + " levels; " + std::to_string(unmirrored.size()) +
         " when a level and its mirror image count as one.";
}

std::string YesNo(bool b) {
  return b ? "yes" : "no";
}

}  // namespace

std::string TableHeader() {
  return std::string(kHeaderStart) +
         " People | Way | Overshoot | Must wait | Must hurry | Runs | Window | Decision time |\n"
         "|---:|---|---:|---|---|---|---|---|---:|---:|";
}

std::string TableRow(const LevelSolution& s) {
  const RunSignature& r = s.signature.decisive;
  char window[96];
  std::snprintf(window, sizeof window, "%.0f %% (%d/%d)%s", 100.0 * s.Window(), s.won, s.tried,
                s.signature.runs > 1 ? " of second runs" : "");
  char decision[64];
  if (s.signature.runs > 1) {
    std::snprintf(decision, sizeof decision, "%.1f s, back %.1f s", s.decisionSeconds,
                  s.secondDecisionSeconds);
  } else {
    std::snprintf(decision, sizeof decision, "%.1f s", s.decisionSeconds);
  }
  std::string row = "| " + std::to_string(s.level) + " | " + s.kind + " | " +
                    std::to_string(s.people) + " | " + WayName(r.wins) + " | " +
                    YesNo(r.overshoot) + " | " + YesNo(r.mustWait) + " | " + YesNo(r.mustHurry) +
                    " | " + RunsName(s.signature) + " | " + window + " | " + decision + " |";
  if (!s.problem.empty()) row += " not proven: " + s.problem;
  return row;
}

std::string WithRows(const std::string& document, const std::map<int, std::string>& rows) {
  const std::vector<std::string> lines = Lines(document);
  const std::vector<std::string> header = Lines(TableHeader());
  std::size_t begin = 0;
  while (begin < lines.size() && lines[begin].rfind(kHeaderStart, 0) != 0) ++begin;

  std::map<int, std::string> table = rows;
  // Without a table, begin and end both equal the number of lines: the whole document is copied
  // and the table goes at its end.
  std::size_t end = begin;
  if (begin < lines.size()) {
    // Steps over the header and its line of dashes. If the document stops right after the header,
    // end lies beyond the last line and the loops below do nothing.
    end = begin + 2;
    const bool sameColumns = lines[begin] == header[0];
    for (; end < lines.size() && lines[end].rfind('|', 0) == 0; ++end) {
      const int level = LevelOf(lines[end]);
      // A level solved again loses its old row here, since table already holds the new one. This
      // comes before the column check, so a table with older columns passes when each level it
      // lists was solved.
      if (level == 0 || rows.count(level) > 0) continue;
      if (!sameColumns) {
        throw std::invalid_argument(
            "line " + std::to_string(begin + 1) +
            ": the levels table has an older solver's columns; solve every level it lists (" +
            std::to_string(level) + " was not) to write it anew");
      }
      table[level] = lines[end];
    }
    // The count a previous run wrote under the table, after one empty line.
    if (end + 1 < lines.size() && lines[end].empty() && lines[end + 1].rfind(kCountStart, 0) == 0)
      end += 2;
  }

  std::string out;
  for (std::size_t i = 0; i < begin && i < lines.size(); ++i) out += lines[i] + "\n";
  // The empty line keeps the table apart from the document's last paragraph.
  if (begin == lines.size() && !lines.empty()) out += "\n";
  out += TableHeader() + "\n";
  for (const auto& [level, row] : table) out += row + "\n";
  out += "\n" + CountLine(table) + "\n";
  for (std::size_t i = end; i < lines.size(); ++i) out += lines[i] + "\n";
  return out;
}

}  // namespace rl::solve
