// Time to build a memory map from each definition against the time pugixml alone
// takes to parse the same file. Usage: bench_map_load [data folder] [repetitions]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "configmodel/SarvoMemoryMap.h"

namespace {

using Clock = std::chrono::steady_clock;

std::filesystem::path DefaultDataFolder(const char* argv0) {
  return std::filesystem::absolute(argv0).parent_path() / "drv_base";
}

std::vector<std::string> CataloguedDefinitions(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  pugi::xml_document catalogue;
  if (!catalogue.load_file((folder / "maplist.xml").c_str())) return names;
  for (const auto& family : catalogue.document_element().children())
    for (const auto& map : family.children())
      if (map.type() == pugi::node_element) names.push_back(map.attribute("name").value());
  return names;
}

template <class Work>
double MicrosecondsPerRun(int repetitions, Work work) {
  work();  // warm the file cache
  const auto start = Clock::now();
  for (int i = 0; i < repetitions; ++i) work();
  return std::chrono::duration<double, std::micro>(Clock::now() - start).count() / repetitions;
}

}  // namespace

int main(int argc, char** argv) {
  const auto folder = argc > 1 ? std::filesystem::path(argv[1]) : DefaultDataFolder(argv[0]);
  const int repetitions = argc > 2 ? std::max(1, std::atoi(argv[2])) : 50;
  const auto names = CataloguedDefinitions(folder);
  if (names.empty()) {
    std::fprintf(stderr, "no definitions catalogued in %s\n", (folder / "maplist.xml").c_str());
    return 1;
  }
  std::printf("%-20s %7s %8s %12s %12s %7s\n", "definition", "blocks", "bytes", "parse us", "map us", "ratio");
  double parseTotal = 0, mapTotal = 0;
  for (const auto& name : names) {
    const auto path = folder / name;
    const double parse = MicrosecondsPerRun(repetitions, [&] {
      pugi::xml_document document;
      document.load_file(path.c_str());
    });
    int blocks = 0;
    const double build = MicrosecondsPerRun(repetitions, [&] {
      SarvoMap::TSarvoMemoryMap map(path);
      blocks = map.Count();
    });
    parseTotal += parse;
    mapTotal += build;
    std::printf("%-20s %7d %8ju %12.1f %12.1f %7.2f\n", name.c_str(), blocks,
                static_cast<std::uintmax_t>(std::filesystem::file_size(path)), parse, build, build / parse);
  }
  std::printf("%-20s %7s %8s %12.1f %12.1f %7.2f\n", "all", "", "", parseTotal, mapTotal, mapTotal / parseTotal);
  return 0;
}
