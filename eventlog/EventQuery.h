#pragma once

#include <string>
#include <vector>

namespace EventLog {

// An SQL query on the event database with its "?" parameters in order. Texts that
// come from the user or the catalogue are always parameters, never part of Sql.
struct TEventQuery {
  std::string Sql;
  std::vector<std::string> Parameters;
};

}  // namespace EventLog
