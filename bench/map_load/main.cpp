// Time to build a memory map from each definition against the time pugixml alone
// takes to parse the same file. Usage: bench_map_load [data folder] [repetitions]
//
// The two are timed in turns, one run at a time, and each keeps its fastest run: the
// machine is shared, and the fastest run is the one that other work disturbed least.
// The time is the thread's processor time, so waiting for a processor does not count.
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "configmodel/SarvoMemoryMap.h"

namespace {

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

double ThreadMicroseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

template <class Work>
double MicrosecondsOf(Work& work) {
  const double start = ThreadMicroseconds();
  work();
  return ThreadMicroseconds() - start;
}

struct TFastest {
  double Parse = 1e300;
  double Build = 1e300;
};

template <class Parse, class Build>
TFastest FastestRuns(int repetitions, Parse parse, Build build) {
  parse();  // warm the file cache and the allocator
  build();
  TFastest fastest;
  for (int i = 0; i < repetitions; ++i) {
    fastest.Parse = std::min(fastest.Parse, MicrosecondsOf(parse));
    fastest.Build = std::min(fastest.Build, MicrosecondsOf(build));
  }
  return fastest;
}

}  // namespace

int main(int argc, char** argv) {
  const auto folder = argc > 1 ? std::filesystem::path(argv[1]) : DefaultDataFolder(argv[0]);
  const int repetitions = argc > 2 ? std::max(1, std::atoi(argv[2])) : 200;
  const auto names = CataloguedDefinitions(folder);
  if (names.empty()) {
    std::fprintf(stderr, "no definitions catalogued in %s\n", (folder / "maplist.xml").c_str());
    return 1;
  }
  std::printf("%-20s %7s %8s %12s %12s %7s\n", "definition", "blocks", "bytes", "parse us", "map us", "ratio");
  double parseTotal = 0, mapTotal = 0;
  for (const auto& name : names) {
    const auto path = folder / name;
    int blocks = 0;
    const TFastest fastest = FastestRuns(
        repetitions,
        [&] {
          pugi::xml_document document;
          document.load_file(path.c_str());
        },
        [&] {
          SarvoMap::TSarvoMemoryMap map(path);
          blocks = map.Count();
        });
    parseTotal += fastest.Parse;
    mapTotal += fastest.Build;
    std::printf("%-20s %7d %8ju %12.1f %12.1f %7.2f\n", name.c_str(), blocks,
                static_cast<std::uintmax_t>(std::filesystem::file_size(path)), fastest.Parse, fastest.Build,
                fastest.Build / fastest.Parse);
  }
  std::printf("%-20s %7s %8s %12.1f %12.1f %7.2f\n", "all", "", "", parseTotal, mapTotal, mapTotal / parseTotal);
  std::printf("ratio %.2f\n", mapTotal / parseTotal);
  return 0;
}
