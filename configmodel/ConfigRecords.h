#pragma once

// Every record class a memory-map definition can name.
#include "configmodel/CodeRecords.h"
#include "configmodel/DescriptorRecords.h"
#include "configmodel/OutputRecords.h"
#include "configmodel/PanelRecords.h"
#include "configmodel/PartitionRecords.h"
#include "configmodel/PlainValueRecords.h"
