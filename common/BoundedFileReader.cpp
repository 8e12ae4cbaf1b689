#include "common/BoundedFileReader.h"

#include <fstream>

namespace kelmo {

std::optional<std::vector<std::uint8_t>> BoundedFileReader::Read(const std::filesystem::path& path,
                                                                 std::uintmax_t maxBytes,
                                                                 std::string* error) {
  auto fail = [&](const std::string& text) -> std::optional<std::vector<std::uint8_t>> {
    if (error) *error = text;
    return std::nullopt;
  };
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return fail("Cannot open \"" + path.string() + "\"");
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) return fail("Cannot open \"" + path.string() + "\"");
  if (size > maxBytes)
    return fail("File \"" + path.string() + "\" is too large (" + std::to_string(size) + " bytes, at most " +
                std::to_string(maxBytes) + " expected)");
  std::ifstream in(path, std::ios::binary);
  if (!in) return fail("Cannot open \"" + path.string() + "\"");
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size)))
    return fail("Cannot read \"" + path.string() + "\"");
  return bytes;
}

}  // namespace kelmo
