/*
 * Builds the text listing of a configuration. Describe formats either the one named block or every
 * block in map order through DescribeBlock. Each line ends in a newline and shows the value
 * hex-encoded by the XML format's helper.
 */
#include "configmodel/ConfigurationReport.h"

#include "configmodel/SarvoMemoryMap.h"
#include "configmodel/XmlConfigFormat.h"

namespace SarvoMap {

std::string TConfigurationReport::AccessLetters(std::uint32_t access) {
  std::string letters;
  if (access & kAccessRead) letters += 'r';
  if (access & kAccessWrite) letters += 'w';
  if (access & kAccessBackup) letters += 'b';
  if (access & kAccessFactory) letters += 'f';
  // Letters appear in the fixed order r, w, b, f; read plus factory gives "rf".
  return letters.empty() ? "-" : letters;
}

std::string TConfigurationReport::DescribeBlock(const TConfigBlockBase& block) {
  return block.Name() + " " + block.ClassName() + " " + std::to_string(block.Address()) + " " +
         std::to_string(block.Size()) + " " + AccessLetters(block.Access()) + " " +
         TXmlConfigFormat::ToHex(block.CurrentValue()) + "\n";
}

std::string TConfigurationReport::Describe(const TSarvoMemoryMap& map, std::string_view onlyBlock) {
  if (!onlyBlock.empty()) return DescribeBlock(map[onlyBlock]);
  std::string text;
  for (const auto& block : map.Blocks()) text += DescribeBlock(*block);
  return text;
}

}  // namespace SarvoMap
