/*
 * Puts blocks of a freshly loaded map back to factory values in a fixed cascade: 48-partition maps
 * reset their partition state, binary images stop there, text files also reset partition delays,
 * and only major-1 maps go on to the SOS and numbered dialer blocks.
 */
#include "configmodel/OpenedFileFixups.h"

#include <string>

#include "configmodel/MapVersion.h"
#include "configmodel/SarvoMemoryMap.h"

namespace SarvoMap {

void TOpenedFileFixups::ResetIfPresent(TSarvoMemoryMap& map, const char* name) {
  if (TConfigBlockBase* block = map.Find(name)) block->ResetToFactory();
}

void TOpenedFileFixups::ResetNumbered(TSarvoMemoryMap& map, const char* prefix, int last) {
  // Builds names such as table_33_1 through table_33_48; each number the map lacks is skipped on
  // its own, so gaps do not stop the loop.
  for (int i = 1; i <= last; ++i) ResetIfPresent(map, (std::string(prefix) + std::to_string(i)).c_str());
}

void TOpenedFileFixups::Apply(TSarvoMemoryMap& map, bool textFile) {
  if (IsPartitions48(map)) map["partition_state_memory"].ResetToFactory();
  if (!textFile) return;
  ResetIfPresent(map, "partition_delays");
  if (VersionMajor(map) != 1) return;
  if (TConfigBlockBase* sos = map.Find("sos")) {
    sos->ResetToFactory();
    ResetIfPresent(map, "sos_type");
  }
  for (const char* prefix : {"table_30_", "table_34_", "table_37_", "table_59_"}) ResetNumbered(map, prefix, 8);
  ResetNumbered(map, "table_33_", 48);
  ResetNumbered(map, "table_35_", 70);
  ResetNumbered(map, "table_36_", 70);
  ResetIfPresent(map, "table_71");
  ResetIfPresent(map, "table_72");
}

}  // namespace SarvoMap
