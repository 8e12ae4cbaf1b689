// Legacy ".cfg" files: the first input byte picks the kind the file name would
// select (panel, "rtr"/"rpu" radio device, "mro" receiver); the rest is the file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "configmodel/ConfigFileError.h"
#include "configmodel/ConfigFileReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static const char* const kNames[] = {"panel.cfg", "RTR_1.cfg", "x_rpu.cfg", "old_mro.cfg"};
  try {
    const auto image = SarvoMap::TConfigFileReader::ParseLegacy(std::span(data + 1, size - 1), kNames[data[0] % 4]);
    if (image.Data().size() != image.Flags().size() || image.Header.HeaderSize != image.Data().size())
      std::abort();
  } catch (const SarvoMap::TConfigFileError&) {
  }
  return 0;
}
