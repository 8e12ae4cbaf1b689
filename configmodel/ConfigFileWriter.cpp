#include "configmodel/ConfigFileWriter.h"

#include "common/AtomicFile.h"
#include "configmodel/ConfigFileError.h"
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
  return out;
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
  if (!kelmo::AtomicFile::Write(path, content, &error)) throw TConfigFileError(error);
}

}  // namespace SarvoMap
