"""Record size of every value class a definition may name."""

RECORD_SIZE = {
    "Byte": 1, "Word": 2, "DWord": 4,
    "TSarvoPassword": 6, "TSarvoPassword4": 4, "TSarvoDescriptor": 9, "TModeTime": 2,
    "TRPDIAssignment": 192, "TPartitionNames": 144, "TPartitionNames48": 432,
    "TRelay": 8, "TRelay48": 12, "TVoiceModule": 16, "TObjectInfo": 18,
    "TDayNightThreshold": 32, "TDayNightThreshold48": 96,
    "TArmDisarmCodes": 256, "TArmDisarmCodes48": 1152,
    "TTouchMemoryKeys": 768, "TTouchMemoryKeys48": 1152,
    "TCodeMask": 4, "TKeyMask": 12, "TCodeMask96": 12,
    "TTelTable30": 36, "TTelTable33": 4, "TTelTable34": 28, "TTelTable34v2": 32, "TTelTable34v3": 36,
    "TTelTable35": 4, "TTelTable36": 4, "TTelTable37": 12, "TTelTable43": 68, "TTelTable59": 8,
    "TTelTable71_v1": 12, "TTelTable71_v2": 24, "TTelTable72Wrapper": 840, "TTelTable73": 45,
    "TTableBell": 196, "TTableAvtoInactive": 4, "TTableAvtoInactive48": 8,
    "TPartitionDelays": 32, "TPartitionDelays48": 96, "TPassageZone": 36, "TPassageZone48": 294,
    "TPartialArming": 4, "TPartialArming48": 7, "TSilentAlarm": 4, "TSilentAlarm48": 7,
    "TPartitions48": 6, "TExclusionArming": 30, "TPartitionsMemoryMask": 7,
    "TPowerSupplyMonitor": 6, "TLINKeyboard": 55,
    "TObjExl": 96, "TObjAssign": 96, "TQvCodes": 192, "TQvObjNums": 1536,
    "TRPUSettingsWrapper": 256, "TAdjustTime": 8, "TScheduler": 1729,
    "TBackupRegion1Wrapper": 200, "TBackupRegion2Wrapper": 7, "TBackupRegion3Wrapper": 588,
    "TBackupRegion4Wrapper": 192, "TBackupRegionWrapper256": 256, "TRPUBackupWrapper": 1792,
    "TEventlogData": 15984,
}

# Plain value classes carry their factory value as a number of their own width.
NUMBER_TYPE = {"Byte": ("byte", 1), "Word": ("word", 2), "DWord": ("dword", 4)}
