"""Which blocks the program looks up, on which firmware: the contract between the settings
pages, transfers and files on one side and the definitions on the other.

Each entry: who looks the blocks up, the firmware it does so on, the block names (a name
with "%d" and a count stands for a numbered series), and the record class the lookup expects
(None where the page reads the block as plain bytes of any class).
"""

DEVICE_TYPES = ["QVM-M-e", "QVM-M-e-9", "QVM-M-d", "QVM-D-e", "QVM-D-e-13", "QVM-D-d",
                "QV-D-e", "QV-D-d", "QVM-MRO", "QVM-RPU-VELD", "QVM-RPU", "QVM-RPU-NEW"]


# firmware selections
def every(fw): return True
def p13(fw): return fw.p13
def p13_e(fw): return fw.p13 and fw.e
def p13_d(fw): return fw.p13 and not fw.e
def panel135(fw): return fw.panel and fw.major in (1, 3, 5)
def panel135_e(fw): return panel135(fw) and fw.e
def qv(fw): return fw.qv
def qv_e(fw): return fw.qv and fw.e
def gen48(fw): return fw.gen48
def m1(fw): return fw.panel and fw.major == 1
def m1_e(fw): return m1(fw) and fw.e
def m1_48(fw): return m1(fw) and fw.gen48
def m1_minor8(fw): return m1(fw) and fw.minor > 7
def analog(fw): return fw.p13 and fw.analog_fire
def day_night(fw): return fw.p13 and fw.day_night
def ext_lin(fw): return fw.p13 and ((fw.major == 1 and fw.minor > 6) or (fw.major == 3 and fw.minor > 10))
def older_property(fw): return fw.p13 and (not fw.e or fw.gen16)
def ppd(fw): return fw.p13 and fw.per_partition_delays
def two_delays(fw): return fw.p13 and not fw.per_partition_delays
def old_outputs_e(fw): return fw.p13 and fw.e and fw.gen16
def dialer(fw): return p13_e(fw)
def long_dialer(fw): return dialer(fw) and not fw.short_dialer
def dialer_minor8(fw): return dialer(fw) and fw.minor > 7
def phone_volume(fw): return dialer(fw) and fw.phone_volume
def receiver(fw): return fw.receiver
def receiver_registrations(fw): return fw.receiver_registrations


# expected classes that depend on the firmware
def g(c16, c48): return lambda fw: c48 if fw.gen48 else c16
MASK = g("Word", "TPartitions48")
RELAY = g("TRelay", "TRelay48")


def engineer(fw):
    return "TSarvoPassword" if fw.e else "TSarvoPassword4"


def series(name, count):
    return (name, count)


USES = [
    ("memory map and identification", every, ["descriptor"], "TSarvoDescriptor"),
    # firmware update: configuration step
    ("firmware update", panel135, ["language"], "Byte"),
    ("firmware update", panel135_e, ["conf_state"], "Byte"),
    ("firmware update", qv_e, ["descriptor_crc"], "Byte"),
    ("firmware update", gen48, ["data_crc"], "Word"),
    ("firmware update", gen48, ["firmware_status", "object_num_name", "rpd_tm_num", "table_30_1",
                                "table_bell", "partition_silent_alarm"], None),
    ("firmware update", p13, ["backup_region1"], None),
    ("firmware update", m1_minor8, ["board_error"], "Byte"),
    # event log through the configuration memory, and clearing it
    ("event log reading", p13_e, ["eventlog_data"], "TEventlogData"),
    ("event log reading", p13_e, ["partition_name"], None),
    ("event log clearing", p13, ["event_count", "event_vector"], "Word"),
    # opening configuration files
    ("file opening", gen48, ["partition_state_memory"], "TPartitions48"),
    ("file opening", p13, [series("rpu_sys_num_%d", 4), series("old_new_rpu_%d", 4)], "Byte"),
    ("file opening", p13, ["backup_region4"], None),
    ("key unbinding", p13_e, ["rpd_tm_num"], "TRPDIAssignment"),
    ("key unbinding", p13_e, ["tm_keys_mask"], "TKeyMask"),
    # panel-wide settings
    ("RMainSettingsTS", p13, ["user_pw"], "TSarvoPassword"),
    ("RMainSettingsTS", p13, ["engineer_pw"], engineer),
    ("RMainSettingsTS", p13, ["pw_reset"], "Byte"),
    ("RMainSettingsTS", p13, ["internal_sound", "lcd_highlight"], "TModeTime"),
    ("RMainSettingsTS", p13_d, ["external_sound_time"], "Byte"),
    ("RMainSettingsTS", gen48, ["display_mode"], "Byte"),
    ("RSpecSettingsTS", p13, ["tel", "gsm"], "Byte"),
    ("RSpecSettingsTS", ext_lin, [series("rpu_sys_num_%d", 4), series("old_new_rpu_%d", 4)], "Byte"),
    ("RSpecSettingsTS", gen48, ["external_lin_keyboard"], "Word"),
    ("RVoiceModuleTS", p13, ["voice_module"], "TVoiceModule"),
    ("RBellSettingsTS", p13_e, ["table_bell"], "TTableBell"),
    ("RBellSettingsTS", p13_e, ["backup_region4"], "TBackupRegion4Wrapper"),
    ("RPowerManagmentTS", p13, ["power_monitor"], "TPowerSupplyMonitor"),
    ("RDisplayFilterTS", dialer_minor8, ["display_event_filter"], "Word"),
    ("RPartitionsStateMemTS", gen48, ["partition_memory_mask"], "TPartitionsMemoryMask"),
    ("RQvMainSettingsTS", qv, ["user_pw"], "TSarvoPassword"),
    ("RQvMainSettingsTS", qv, ["engineer_pw"], engineer),
    ("RQvMainSettingsTS", qv, ["pw_reset", "speed_lin"], "Byte"),
    ("RQvMainSettingsTS", qv, ["internal_sound", "lcd_backlight"], "TModeTime"),
    ("RQvNoticeStatusTS", qv, [series("notice_status_%d", 7)], "Byte"),
    # partitions
    ("partition dialog", p13, ["partition_name"], g("TPartitionNames", "TPartitionNames48")),
    ("partition dialog", p13, ["partition_fire", "partition_technol", "partition_autoarming",
                               "partition_24hours"], MASK),
    ("partition dialog", p13, ["partition_silent_alarm"], g("TSilentAlarm", "TSilentAlarm48")),
    ("partition dialog", analog, ["partition_analog_fire"], MASK),
    ("partition dialog", analog, ["thresholds"], g("TDayNightThreshold", "TDayNightThreshold48")),
    ("partition dialog", older_property, ["partition_exl_zone"], "Word"),
    ("partition dialog", gen48, ["partition_double_fire"], "TPartitions48"),
    ("partition dialog", gen48, ["partial_arming"], "TPartialArming48"),
    ("partition dialog", gen48, ["inactive_autoarming"], "TTableAvtoInactive48"),
    ("partition dialog", gen48, ["passage_zone"], "TPassageZone48"),
    ("partition dialog", ppd, ["partition_delays"], g("TPartitionDelays", "TPartitionDelays48")),
    ("partition dialog", two_delays, ["partition12_delays"], None),
    ("partition dialog", p13, ["ok_1", "ok_2", "relay_1", "relay_2"], RELAY),
    ("partition dialog", p13, ["ok_mode_12", "relay_mode_12"], "Byte"),
    ("partition dialog", m1, ["relay_3"], RELAY),
    ("partition dialog", m1, ["relay_mode_3", "zones_type", "zone_assign1", "zone_assign2"], "Byte"),
    ("partition dialog", m1_e, ["sos", "sos_type"], "Byte"),
    # codes and keys
    ("RArmCodesTS", p13, ["arm_codes"], g("TArmDisarmCodes", "TArmDisarmCodes48")),
    ("RArmCodesTS", p13, ["arm_codes_count", "constraint_code"], "Byte"),
    ("RArmCodesTS", p13_e, ["codes_mask"], g("TCodeMask", "TCodeMask96")),
    ("RArmCodesTS", m1_e, ["fast_code_num"], "Byte"),
    ("RTouchMemoryTS", p13, ["tm_keys"], g("TTouchMemoryKeys", "TTouchMemoryKeys48")),
    ("RTouchMemoryTS", p13, ["tm_keys_count"], "Byte"),
    ("RQvCodesTS", qv, ["reg_code_count"], "Byte"),
    ("RQvCodesTS", qv, ["codes"], "TQvCodes"),
    ("RQvObjectsAssignmentsTS", qv, ["obj_num"], "TQvObjNums"),
    ("RQvObjectsAssignmentsTS", qv, ["obj_exl"], "TObjExl"),
    ("RQvObjectsAssignmentsTS", qv, ["obj_asg"], "TObjAssign"),
    # outputs
    ("RSysoutsTS", m1_minor8, ["output_manage"], "Byte"),
    ("RSysoutsTS", old_outputs_e, ["external_sound_time"], "Byte"),
    ("RRvaRelayTS", receiver, ["rpu_settings"], "TRPUSettingsWrapper"),
    ("RQvRelayTS", qv, ["mode_rele"], "Byte"),
    # partition list, assignments, zones
    ("RPartitionsTS", p13, ["notice_status"], "Word"),
    ("RPartitionsTS", day_night, ["day_start_time", "day_finish_time"], "Word"),
    ("RAssignmentsTS", p13, ["rpd_assign"], "TRPDIAssignment"),
    ("RZoneAssignmentsTS", m1, ["zones_double"], "Byte"),
    ("RZoneAssignmentsTS", m1_48, ["int_time_zone1", "int_time_zone2"], "Byte"),
    ("RExclusionArmingTS", p13_e, ["exclusion_arming"], "TExclusionArming"),
    # scheduler and clock
    ("RSchedulerTS", gen48, ["scheduler"], "TScheduler"),
    ("RAdjustTimeTS", gen48, ["adjust_time"], "TAdjustTime"),
    # telephone dialer
    ("RTelDialerMainSettingsTS", dialer, ["table_71"],
     lambda fw: "TTelTable71_v1" if fw.short_dialer else "TTelTable71_v2"),
    ("RTelDialerMainSettingsTS", long_dialer, ["tel_indication", "pstn_profile"], "Byte"),
    ("RTelDialerMainSettingsTS", phone_volume, ["phone_volume"], "Byte"),
    ("RTelDialerRecipientsTS", dialer, [series("table_30_%d", 8)], "TTelTable30"),
    ("RTelDialerRecipientsTS", dialer,
     [series("table_33_%d", lambda fw: 48 if fw.minor > 7 else 16)], "TTelTable33"),
    ("RTelDialerRecipientsTS", dialer, [series("table_34_%d", 8)],
     lambda fw: "TTelTable34" if fw.small_categories else "TTelTable34v3"),
    ("RTelDialerDigitalCodesTS", dialer, [series("table_35_%d", lambda fw: fw.dialer_events)], "TTelTable35"),
    ("RTelDialerDigitalCodesTS", dialer, [series("table_36_%d", lambda fw: fw.dialer_events)], "TTelTable36"),
    ("RTelDialerRemoteCtrlTS", dialer, [series("table_59_%d", 8)], "TTelTable59"),
    ("RTelDialerRemoteCtrlTS", dialer_minor8, ["table_74"], "Word"),
    ("RTelDialerTonalSequenceTS", long_dialer, ["table_73"], "TTelTable73"),
    ("RTelDialerDialupGroupsTS", dialer, [series("table_37_%d", 8)], "TTelTable37"),
    # radio network and registration backups
    ("RRemoveTraTS", receiver_registrations, ["rpu_backup"], "TRPUBackupWrapper"),
    ("backup wizard", p13_e, ["backup_region1"], "TBackupRegion1Wrapper"),
    ("backup wizard", p13_e, ["backup_region2"], "TBackupRegion2Wrapper"),
    ("backup wizard", p13_e, ["backup_region3"], "TBackupRegion3Wrapper"),
    ("backup wizard", p13_d, [series("backup_region%d", 4)], "TBackupRegionWrapper256"),
    ("assignment tree", gen48, ["partition_analog_fire"], "TPartitions48"),
]

RPP_USES = [("memory map and identification", ["descriptor"], "TSarvoDescriptor"),
            ("backup wizard", ["rpp_backup"], "TRPUBackupWrapper")]


def _names(entry, fw):
    if isinstance(entry, tuple):
        name, count = entry
        n = count(fw) if callable(count) else count
        return [name % i for i in range(1, n + 1)]
    return [entry]


def expected_blocks(fw, rpp=False):
    """(block name, expected class or None) for one firmware, each name once."""
    found = {}
    if rpp:
        for _, names, cls in RPP_USES:
            for name in names:
                found.setdefault(name, cls)
        return sorted(found.items())
    for _, applies, names, cls in USES:
        if not applies(fw):
            continue
        expected = cls(fw) if callable(cls) else cls
        for entry in names:
            for name in _names(entry, fw):
                if found.get(name) is None:
                    found[name] = expected
    return sorted(found.items())
