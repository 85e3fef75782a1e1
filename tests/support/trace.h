#pragma once
// Reading the executable's --trace file (a header, then one "frame,time,object,x,y,z" row per
// traced object and frame) for the tests that follow the game as a black box.
#include <sstream>
#include <string>
#include <vector>

namespace twk::test {

struct TraceRow {
  int frame;
  std::string object;
  float x, y, z;
};

// The rows in file order; lines that are not whole rows are left out.
inline std::vector<TraceRow> ReadTraceRows(const std::string& csv) {
  std::vector<TraceRow> rows;
  std::istringstream in(csv);
  std::string line;
  std::getline(in, line);  // header
  while (std::getline(in, line)) {
    std::vector<std::string> f;
    std::stringstream row(line);
    for (std::string cell; std::getline(row, cell, ',');) f.push_back(cell);
    if (f.size() == 6) rows.push_back({std::stoi(f[0]), f[2], std::stof(f[3]), std::stof(f[4]), std::stof(f[5])});
  }
  return rows;
}

}  // namespace twk::test
