#include "configmodel/ConfigFileWriter.h"

#include "common/AtomicFile.h"
#include "configmodel/ConfigFileError.h"
#include "configmodel/ConfigFileReader.h"
#include "configmodel/XmlConfigFormat.h"

namespace SarvoMap {

std::string TConfigFileWriter::ComposeBinary(const TSarvoMemoryMapImage& image) {
  const auto header = image.Header.ToBytes();
  std::string out(header.begin(), header.end());
  out.append(reinterpret_cast<const char*>(image.Data().data()), image.Data().size());
  return out;
}

std::string TConfigFileWriter::ComposeText(const TSarvoMemoryMapImage& image) {
  std::string out;
  out.reserve(image.Data().size() * 5);
  for (std::uint8_t b : image.Data()) {
    out += std::to_string(b);
    out += "\r\n";
  }
  CheckTextReadsBack(image, out);
  return out;
}

// A text file has no header: a reader takes the device from memory addresses 10 to 18
// (or from address 2) and the memory's extent from address 2. A memory that does not
// hold its own descriptor there (radio receivers) would be saved into a file that
// opens as another device or not at all; such a save fails instead.
void TConfigFileWriter::CheckTextReadsBack(const TSarvoMemoryMapImage& image, const std::string& text) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  TSarvoMemoryMapImage read;
  try {
    read = TConfigFileReader::ParseText(std::span(bytes, text.size()));
  } catch (const TConfigFileError& e) {
    throw TConfigFileError(std::string("The text format cannot carry this configuration (") + e.what() +
                           "); save it in the binary format");
  }
  const auto& saved = image.Header.Descriptor;
  const auto& reads = read.Header.Descriptor;
  const bool sameDevice = reads.DeviceType() == saved.DeviceType() && reads.IsExtended() == saved.IsExtended() &&
                          reads.Major() == saved.Major() && reads.Minor() == saved.Minor();
  if (!sameDevice)
    throw TConfigFileError("The text format cannot carry this configuration: the file would read as device type " +
                           std::to_string(reads.DeviceType()) + " " + reads.VersionText() + " instead of " +
                           std::to_string(saved.DeviceType()) + " " + saved.VersionText() +
                           "; save it in the binary format");
  if (read.CarriedLength() < image.Length())
    throw TConfigFileError("The text format cannot carry this configuration: the file would read back only " +
                           std::to_string(read.CarriedLength()) + " of its " + std::to_string(image.Length()) +
                           " bytes; save it in the binary format");
}

std::string TConfigFileWriter::Compose(const TSarvoMemoryMapImage& image, TConfigFileFormat format,
                                       const TSarvoMemoryMap* map) {
  switch (format) {
    case TConfigFileFormat::Binary: return ComposeBinary(image);
    case TConfigFileFormat::Text: return ComposeText(image);
    case TConfigFileFormat::Third:
      if (!map) throw TConfigFileError("The XML configuration format needs the memory map");
      return TXmlConfigFormat::Compose(image, *map);
  }
  throw TConfigFileError("Unknown configuration file format");
}

void TConfigFileWriter::Write(const std::filesystem::path& path, const TSarvoMemoryMapImage& image,
                              TConfigFileFormat format, const TSarvoMemoryMap* map) {
  const std::string content = Compose(image, format, map);
  std::string error;
  // Whatever its name, a configuration holds the panel's codes and keys.
  if (!kelmo::AtomicFile::Write(path, content, &error, kelmo::NewFileAccess::Private))
    throw TConfigFileError(error);
}

}  // namespace SarvoMap
