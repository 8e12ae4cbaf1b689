// Text configuration files (.tcfg, read as .cfg1): any content is read or refused with TConfigFileError, and a
// read image never claims more memory than it holds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "configmodel/ConfigFileError.h"
#include "configmodel/ConfigFileReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const auto image = SarvoMap::TConfigFileReader::Parse(std::span(data, size),
                                                          SarvoMap::TConfigFileFormat::Text, "fuzz.tcfg");
    if (image.Data().size() != image.Flags().size() ||
        image.Data().size() > SarvoMap::TSarvoMemoryMapImage::kMaxLength ||
        image.CarriedLength() < 0 || image.CarriedLength() > image.Length())
      std::abort();
  } catch (const SarvoMap::TConfigFileError&) {
  }
  return 0;
}
