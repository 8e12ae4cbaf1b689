"""The family tables: every block of every definition, in address order.

Each table is shared by the firmware of one family; a row's `when` names the firmware that
has the block, `at` pins an address the devices fix. Unpinned rows follow each other.
"""
from firmware import Fw, PANEL, RECEIVER
from rows import Row, Family, rep, shifted_digits, ascii_digits

DATA_CRC = "data_crc"          # value computed from the placed layout (see mapgen.layout_crc)


def desc(fw):
    return fw.descriptor()


def crc8_maxim(data):
    crc = 0
    for byte in data:
        crc ^= byte
        for _ in range(8):
            crc = (crc >> 1) ^ 0x8C if crc & 1 else crc >> 1
    return crc


# --- firmware tests used by the tables ------------------------------------------------
def major1(fw): return fw.major == 1
def major1_e(fw): return fw.major == 1 and fw.e
def gen48(fw): return fw.gen48
def gen16(fw): return not fw.gen48
def analog(fw): return fw.analog_fire
def day_night(fw): return fw.day_night
def new_arming(fw): return fw.e and fw.day_night   # passage zones, partial and inactive arming
def by_gen(c16, c48): return lambda fw: c48 if fw.gen48 else c16


# --- factory records --------------------------------------------------------------------
def partition_mask(fw, all_set=False):
    return bytes([0xFF if all_set else 0]) * (6 if fw.gen48 else 2)


def relay(mode):
    """Output record as the outputs page stores it for the factory mode of the output."""
    def value(fw):
        if mode == 5:   # OK 1 "Звуковой": alarm events; old layout opens for good, inverse
            events, times = 0x0003, ([0, 255, 0, 1] if fw.gen16 else [30, 0, 0, 0])
        else:           # "ПЦН тревога" (relays) and "Контрольная лампа" (OK 2)
            events, times = 0x0013, [30, 0, 0, 0]
        return partition_mask(fw, True) + bytes([events & 0xFF, events >> 8] + times)
    return value


def partition_names(fw):
    n = fw.partitions
    return bytes(n) + b" " * (8 * n)          # predefined name 0, custom names blank


def partition_delays(fw):
    n = fw.partitions
    return bytes([30]) * n + bytes([60]) * n  # entry 30 s, exit 60 s


VOICE_MODULE = bytes([0, 0xFF, 0x07, 8, 0, 20, 0, 23, 0, 7, 0, 1, 0, 48 + 2 * 4, 0x07, 0x00])
POWER_MONITOR = bytes([130, 110, 5, 95, 90, 0])   # external supply: 13,0/11,0 V mains, 9,5/9,0 V battery


def empty_codes(fw):
    return rep(b"\xFF" * 6 + bytes(6), 96) if fw.gen48 else rep(b"\xFF" * 6 + bytes(2), 32)


def empty_keys(fw):
    return rep(b"\xFF" * 6 + bytes(6 if fw.gen48 else 2), 96)


def recipient(fw, n):
    # account 0001, speech, 30 s between attempts, 3 attempts, 40 s to lift, confirmed, medium priority
    return bytes([0, 0, 0, 1, n]) + bytes(25) + bytes([0, 1, 2, 4, 0, 1])


def dialer_common(fw):
    if fw.short_dialer:   # pause 1,0 s, tone dialling, P = 2 s, alarm tones "123", urgent buffer on
        return bytes([5, 0, 1, 0x31, 0x32, 0x33, 50, 0, 1, 0, 0, 0])
    # calls are not answered and remote control is forbidden until the installer allows it
    return bytes([5, 0, 1, 0, 0, 0, 0, 15, 1]) + bytes(12) + bytes([1, 0, 0])


TONES = b"".join(bytes([0x30 + k]) * 3 for k in range(1, 9))

PW_USER, PW_ENGINEER = "123", "1234"


def user_pw(fw):
    return ascii_digits(PW_USER, 6) if fw.e and fw.p13 else shifted_digits(PW_USER, 6)


def engineer_pw(fw):
    if fw.e and fw.p13:
        return ascii_digits(PW_ENGINEER, 6)
    return shifted_digits(PW_ENGINEER, 6 if fw.e else 4)


def engineer_pw_class(fw):
    return "TSarvoPassword" if fw.e else "TSarvoPassword4"


# =====================================================================================
# Extended panels of systems 1 and 3 (16- and 48-partition layouts share the table)
# =====================================================================================
EXT = [
    # Device-owned area. Address 2 holds conf_state (1 or 3) on 16-partition panels: their text
    # files are then read in the fixed 22000-byte form. 48-partition panels keep the version
    # byte (19, 43...) there, so their text files are read whole.
    Row("firmware_status", "Byte", "r", 0, doc="firmware state byte"),
    Row("firmware_version", "Byte", "r", lambda fw: fw.major * 10 + fw.minor, at={16: 1, 48: 2},
        doc="version as major*10+minor"),
    Row("conf_state", "Byte", "r", lambda fw: fw.major, at={16: 2, 48: 1},
        doc="system the configuration was made for"),
    Row("data_crc", "Word", "r", DATA_CRC, when=gen48, at=3, doc="CRC-16 of the layout landmarks"),
    Row("board_error", "Byte", "r", 0, when=lambda fw: fw.major == 1 and fw.minor > 7, at=5,
        doc="board revision answer of the firmware update"),
    Row("event_count", "Word", "rf", 0, at=6, doc="events in the log"),
    Row("event_vector", "Word", "rf", 0, at=8, doc="next ring slot of the log"),
    Row("descriptor", "TSarvoDescriptor", "r", desc, at=10, doc="device descriptor"),
    Row("event_start", "Word", "r", 0, doc="first ring slot of the log"),
    Row("language", "Byte", "rwf", 0, doc="panel language (0 Russian)"),
    # Panel-wide settings
    Row("user_pw", "TSarvoPassword", "rwf", user_pw, doc="user password"),
    Row("engineer_pw", "TSarvoPassword", "rwf", engineer_pw, doc="engineer password"),
    Row("pw_reset", "Byte", "rwf", 0, doc="engineer password reset allowed"),
    Row("internal_sound", "TModeTime", "rwf", bytes([0, 30]), doc="sounder: on, 30 s"),
    Row("lcd_highlight", "TModeTime", "rwf", bytes([2, 30]), doc="backlight: automatic, 30 s"),
    Row("external_sound_time", "Byte", "rwf", 30, when=gen16, doc="external sounder time"),
    Row("display_mode", "Byte", "rwf", 0, when=gen48, doc="display mode"),
    Row("display_event_filter", "Word", "rwf", 0x00FF, when=lambda fw: fw.minor > 7,
        doc="event categories on the display"),
    Row("tel", "Byte", "rwf", 0, doc="telephone communicator"),
    Row("gsm", "Byte", "rwf", 0, doc="GSM communicator"),
    Row("rpu_sys_num_%d", "Byte", "rwf", 0, count=4, doc="receiver in slot"),
    Row("old_new_rpu_%d", "Byte", "rwf", 0, count=4, doc="extended LIN protocol of slot"),
    Row("external_lin_keyboard", "Word", "rwf", 0, when=gen48, doc="external keypad and its partition"),
    Row("power_monitor", "TPowerSupplyMonitor", "rwf", POWER_MONITOR, doc="power supply thresholds"),
    Row("voice_module", "TVoiceModule", "rwf", VOICE_MODULE, doc="voice module"),
    Row("partition_memory_mask", "TPartitionsMemoryMask", "rwf", 0, when=gen48,
        doc="partitions whose state is remembered"),
    Row("partition_state_memory", "TPartitions48", "rwf", 0, when=gen48,
        doc="remembered partition states"),
    Row("notice_status", "Word", "rwf", 0, doc="notification statuses"),
    Row("day_start_time", "Word", "rwf", 0x0007, when=day_night, doc="night to day at 07:00"),
    Row("day_finish_time", "Word", "rwf", 0x0016, when=day_night, doc="day to night at 22:00"),
    # Wired inputs (system 1)
    Row("zones_type", "Byte", "rwf", 0, when=major1, doc="wired zone types"),
    Row("zones_double", "Byte", "rwf", 0, when=major1, doc="wired zone double confirmation"),
    Row("zone_assign1", "Byte", "rwf", 0, when=major1, doc="wired zone 1 partition"),
    Row("zone_assign2", "Byte", "rwf", 0, when=major1, doc="wired zone 2 partition"),
    Row("int_time_zone1", "Byte", "rwf", 0, when=lambda fw: fw.major == 1 and fw.gen48,
        doc="wired zone 1 integration time"),
    Row("int_time_zone2", "Byte", "rwf", 0, when=lambda fw: fw.major == 1 and fw.gen48,
        doc="wired zone 2 integration time"),
    # Outputs
    Row("relay_mode_12", "Byte", "rwf", 0x00, doc="relay 1 and 2 modes"),
    Row("relay_mode_3", "Byte", "rwf", 0x00, when=major1, doc="relay 3 mode"),
    Row("ok_mode_12", "Byte", "rwf", 0x35, doc="OK 1 sounder, OK 2 control lamp"),
    Row("output_manage", "Byte", "rwf", 0, when=lambda fw: fw.major == 1 and fw.minor > 7,
        doc="outputs switched by command"),
    Row("relay_1", by_gen("TRelay", "TRelay48"), "rwf", relay(0), doc="relay 1"),
    Row("relay_2", by_gen("TRelay", "TRelay48"), "rwf", relay(0), doc="relay 2"),
    Row("relay_3", by_gen("TRelay", "TRelay48"), "rwf", relay(0), when=major1, doc="relay 3"),
    Row("ok_1", by_gen("TRelay", "TRelay48"), "rwf", relay(5), doc="OK 1"),
    Row("ok_2", by_gen("TRelay", "TRelay48"), "rwf", relay(3), doc="OK 2"),
    # Partitions: names and the one-bit-per-partition masks
    Row("partition_name", by_gen("TPartitionNames", "TPartitionNames48"), "rwf", partition_names,
        doc="partition names"),
    Row("partition_fire", by_gen("Word", "TPartitions48"), "rwf", 0, doc="fire partitions"),
    Row("partition_technol", by_gen("Word", "TPartitions48"), "rwf", 0, doc="technological partitions"),
    Row("partition_analog_fire", by_gen("Word", "TPartitions48"), "rwf", 0, when=analog,
        doc="analog fire partitions"),
    Row("partition_autoarming", by_gen("Word", "TPartitions48"), "rwf", 0, doc="automatic re-arming"),
    Row("partition_24hours", by_gen("Word", "TPartitions48"), "rwf", 0, doc="24-hour partitions"),
    Row("partition_exl_zone", "Word", "rwf", 0, when=gen16, doc="older partition property"),
    Row("partition_double_fire", "TPartitions48", "rwf", 0, when=gen48, doc="double fire confirmation"),
    Row("exclusion_arming", "TExclusionArming", "rwf", 0, doc="devices excluded when arming"),
    Row("adjust_time", "TAdjustTime", "rwf", 0, when=gen48, doc="clock correction"),
    # Registration backup regions (fixed addresses) and what the devices keep between them
    Row("backup_region1", "TBackupRegion1Wrapper", "b", 0, at={16: 404, 48: 716}, doc="registrations 1"),
    Row("object_num_name", "TObjectInfo", "rwf", 0, doc="object number and name"),
    Row("backup_region2", "TBackupRegion2Wrapper", "b", 0, at={16: 622, 48: 934}, doc="registrations 2"),
    Row("codes_mask", by_gen("TCodeMask", "TCodeMask96"), "rwf", 0, doc="codes in use"),
    Row("tm_keys_mask", "TKeyMask", "rwf", 0, doc="touch-memory keys in use"),
    Row("arm_codes_count", "Byte", "rwf", 0, doc="codes in use"),
    Row("tm_keys_count", "Byte", "rwf", 0, doc="keys in use"),
    Row("constraint_code", "Byte", "rwf", 0, doc="duress codes used"),
    Row("fast_code_num", "Byte", "rwf", 0, when=major1, doc="quick-arming code"),
    Row("partition_silent_alarm", by_gen("TSilentAlarm", "TSilentAlarm48"), "rwf", 0, doc="silent alarm"),
    Row("partial_arming", by_gen("TPartialArming", "TPartialArming48"), "rwf", 0, when=new_arming,
        doc="partial arming"),
    Row("inactive_autoarming", by_gen("TTableAvtoInactive", "TTableAvtoInactive48"), "rwf",
        lambda fw: bytes([1, 0]), when=new_arming, doc="arming after 1 day of inactivity"),
    Row("partition12_delays", "DWord", "rwf", 0x1E3C1E3C, when=lambda fw: not fw.per_partition_delays,
        doc="exit/entry delays of partitions 1 and 2"),
    Row("backup_region3", "TBackupRegion3Wrapper", "b", 0, at={16: 689, 48: 1021}, doc="registrations 3"),
    Row("thresholds", by_gen("TDayNightThreshold", "TDayNightThreshold48"), "rwf",
        lambda fw: bytes([110]) * (2 * fw.partitions), when=analog, at={16: 1277, 48: 1609},
        doc="day/night thresholds"),
    # region 4 is the device-kind table the settings pages show, so it is read with the settings
    Row("backup_region4", "TBackupRegion4Wrapper", "rb", 0, at={16: 1309, 48: 1705}, doc="registrations 4"),
    Row("rpd_assign", "TRPDIAssignment", "rwf", 0, doc="partition of each radio device"),
    Row("arm_codes", by_gen("TArmDisarmCodes", "TArmDisarmCodes48"), "rwf", empty_codes, doc="codes"),
    Row("tm_keys", by_gen("TTouchMemoryKeys", "TTouchMemoryKeys48"), "rwf", empty_keys,
        doc="touch-memory keys"),
    Row("rpd_tm_num", "TRPDIAssignment", "rwf", 0, doc="key bound to each radio transmitter"),
    Row("passage_zone", by_gen("TPassageZone", "TPassageZone48"), "rwf", 0, when=new_arming,
        doc="passage zones"),
    Row("partition_delays", by_gen("TPartitionDelays", "TPartitionDelays48"), "rwf", partition_delays,
        when=lambda fw: fw.per_partition_delays, doc="entry and exit delays"),
    Row("sos", "Byte", "rwf", 0, when=major1_e, doc="SOS input partition"),
    Row("sos_type", "Byte", "rwf", 0, when=major1_e, doc="SOS input type"),
    # Telephone dialer
    Row("table_30_%d", "TTelTable30", "rwf", recipient, count=8, table=30, doc="recipient"),
    Row("table_33_%d", "TTelTable33", "rwf", lambda fw, p: bytes([1, 0, p, 0]),
        count=lambda fw: 48 if fw.dialer48 else 16, table=33, doc="partition reporting"),
    Row("table_34_%d", lambda fw: "TTelTable34" if fw.small_categories else "TTelTable34v3", "rwf", 0,
        count=8, table=34, doc="event categories of recipient"),
    Row("table_35_%d", "TTelTable35", "rwf", 0, count=lambda fw: fw.dialer_events, table=35,
        doc="Contact ID code"),
    Row("table_36_%d", "TTelTable36", "rwf", 0, count=lambda fw: fw.dialer_events, table=36,
        doc="SIA code"),
    Row("table_37_%d", "TTelTable37", "rwf", lambda fw, k: bytes([k]), count=8, table=37,
        doc="dial-up group"),
    Row("table_59_%d", "TTelTable59", "rwf", 0, count=8, table=59, doc="remote status request"),
    Row("table_71", lambda fw: "TTelTable71_v1" if fw.short_dialer else "TTelTable71_v2", "rwf",
        dialer_common, table=71, doc="dialer settings"),
    Row("table_72", "TTelTable72Wrapper", "rwf", 0, when=lambda fw: fw.short_dialer, table=72,
        doc="dialer messages"),
    Row("table_73", "TTelTable73", "rwf", TONES, when=lambda fw: not fw.short_dialer, table=73,
        doc="tone sequences"),
    Row("table_74", "Word", "rwf", 0x0100, when=lambda fw: fw.minor > 7, table=74, doc="remote commands"),
    Row("tel_indication", "Byte", "rwf", 1, when=lambda fw: not fw.short_dialer, doc="session indication"),
    Row("pstn_profile", "Byte", "rwf", 44, when=lambda fw: not fw.short_dialer, doc="line profile: Russia"),
    Row("phone_volume", "Byte", "rwf", 128, when=lambda fw: fw.phone_volume, doc="line volume"),
    Row("table_bell", "TTableBell", "rwf", bytes([1]) * 192, doc="devices switching the bell"),
    Row("scheduler", "TScheduler", "rwf", 0, when=gen48, doc="arming scheduler"),
    Row("eventlog_data", "TEventlogData", "r", 0, at="end", doc="event log ring"),
]

# =====================================================================================
# Classic panels of systems 1 and 3: 4352 bytes, registrations at 512 and from 3584
# =====================================================================================
CLASSIC = [
    Row("firmware_status", "Byte", "r", 0, doc="firmware state byte"),
    Row("firmware_version", "Byte", "r", lambda fw: fw.major * 10 + fw.minor, at=1,
        doc="version as major*10+minor"),
    Row("descriptor", "TSarvoDescriptor", "r", desc, at=10, doc="device descriptor"),
    Row("event_count", "Word", "rf", 0, doc="events in the log"),
    Row("event_vector", "Word", "rf", 0, doc="next ring slot of the log"),
    Row("language", "Byte", "rwf", 0, doc="panel language (0 Russian)"),
    Row("user_pw", "TSarvoPassword", "rwf", user_pw, doc="user password"),
    Row("engineer_pw", "TSarvoPassword4", "rwf", engineer_pw, doc="engineer password"),
    Row("pw_reset", "Byte", "rwf", 0, doc="engineer password reset allowed"),
    Row("internal_sound", "TModeTime", "rwf", bytes([0, 30]), doc="sounder: on, 30 s"),
    Row("lcd_highlight", "TModeTime", "rwf", bytes([2, 30]), doc="backlight: automatic, 30 s"),
    Row("external_sound_time", "Byte", "rwf", 30, doc="external sounder time"),
    Row("tel", "Byte", "rwf", 0, doc="telephone communicator"),
    Row("gsm", "Byte", "rwf", 0, doc="GSM communicator"),
    Row("rpu_sys_num_%d", "Byte", "rwf", 0, count=4, doc="receiver in slot"),
    Row("old_new_rpu_%d", "Byte", "rwf", 0, count=4, doc="extended LIN protocol of slot"),
    Row("power_monitor", "TPowerSupplyMonitor", "rwf", POWER_MONITOR, doc="power supply thresholds"),
    Row("voice_module", "TVoiceModule", "rwf", VOICE_MODULE, doc="voice module"),
    Row("notice_status", "Word", "rwf", 0, doc="notification statuses"),
    Row("zones_type", "Byte", "rwf", 0, when=major1, doc="wired zone types"),
    Row("zones_double", "Byte", "rwf", 0, when=major1, doc="wired zone double confirmation"),
    Row("zone_assign1", "Byte", "rwf", 0, when=major1, doc="wired zone 1 partition"),
    Row("zone_assign2", "Byte", "rwf", 0, when=major1, doc="wired zone 2 partition"),
    Row("relay_mode_12", "Byte", "rwf", 0x00, doc="relay 1 and 2 modes"),
    Row("relay_mode_3", "Byte", "rwf", 0x00, when=major1, doc="relay 3 mode"),
    Row("ok_mode_12", "Byte", "rwf", 0x35, doc="OK 1 sounder, OK 2 control lamp"),
    Row("relay_1", "TRelay", "rwf", relay(0), doc="relay 1"),
    Row("relay_2", "TRelay", "rwf", relay(0), doc="relay 2"),
    Row("relay_3", "TRelay", "rwf", relay(0), when=major1, doc="relay 3"),
    Row("ok_1", "TRelay", "rwf", relay(5), doc="OK 1"),
    Row("ok_2", "TRelay", "rwf", relay(3), doc="OK 2"),
    Row("partition_name", "TPartitionNames", "rwf", partition_names, doc="partition names"),
    Row("partition_fire", "Word", "rwf", 0, doc="fire partitions"),
    Row("partition_technol", "Word", "rwf", 0, doc="technological partitions"),
    Row("partition_autoarming", "Word", "rwf", 0, doc="automatic re-arming"),
    Row("partition_24hours", "Word", "rwf", 0, doc="24-hour partitions"),
    Row("partition_exl_zone", "Word", "rwf", 0, doc="older partition property"),
    Row("partition_silent_alarm", "TSilentAlarm", "rwf", 0, doc="silent alarm"),
    Row("partition12_delays", "DWord", "rwf", 0x1E3C1E3C, doc="exit/entry delays of partitions 1 and 2"),
    Row("arm_codes_count", "Byte", "rwf", 0, doc="codes in use"),
    Row("tm_keys_count", "Byte", "rwf", 0, doc="keys in use"),
    Row("constraint_code", "Byte", "rwf", 0, doc="duress codes used"),
    Row("backup_region1", "TBackupRegionWrapper256", "b", 0, at=512, doc="registrations 1"),
    Row("rpd_assign", "TRPDIAssignment", "rwf", 0, doc="partition of each radio device"),
    Row("arm_codes", "TArmDisarmCodes", "rwf", empty_codes, doc="codes"),
    Row("tm_keys", "TTouchMemoryKeys", "rwf", empty_keys, doc="touch-memory keys"),
    Row("backup_region2", "TBackupRegionWrapper256", "b", 0, at=3584, doc="registrations 2"),
    Row("backup_region3", "TBackupRegionWrapper256", "b", 0, at=3840, doc="registrations 3"),
    Row("backup_region4", "TBackupRegionWrapper256", "b", 0, at=4096, doc="registrations 4"),
]

# =====================================================================================
# QV panels (system 5), extended and classic: no partitions, no registrations
# =====================================================================================
QV = [
    Row("firmware_status", "Byte", "r", 0, doc="firmware state byte"),
    Row("firmware_version", "Byte", "r", lambda fw: fw.major * 10 + fw.minor, at=1,
        doc="version as major*10+minor"),
    Row("conf_state", "Byte", "r", lambda fw: fw.major, when=lambda fw: fw.e, at=2,
        doc="system the configuration was made for"),
    Row("descriptor_crc", "Byte", "r", lambda fw: crc8_maxim(fw.descriptor()), when=lambda fw: fw.e, at=3,
        doc="CRC-8 of the descriptor"),
    Row("descriptor", "TSarvoDescriptor", "r", desc, at=10, doc="device descriptor"),
    Row("language", "Byte", "rwf", 0, doc="panel language (0 Russian)"),
    Row("user_pw", "TSarvoPassword", "rwf", user_pw, doc="administrator password"),
    Row("engineer_pw", engineer_pw_class, "rwf", engineer_pw, doc="engineer password"),
    Row("pw_reset", "Byte", "rwf", 0, doc="engineer password reset allowed"),
    Row("speed_lin", "Byte", "rwf", 255, doc="device exchange speed 1200"),
    Row("internal_sound", "TModeTime", "rwf", bytes([0, 30]), doc="sounder: on, 30 s"),
    Row("lcd_backlight", "TModeTime", "rwf", bytes([2, 30]), doc="backlight: automatic, 30 s"),
    Row("notice_status_%d", "Byte", "rwf", lambda fw, k: 1 if k <= 3 else 0, count=7,
        doc="notice status (tamper as alarm)"),
    Row("mode_rele", "Byte", "rwf", 0x00, doc="relay modes"),
    Row("reg_code_count", "Byte", "rwf", 0, doc="confirmation codes in use"),
    Row("codes", "TQvCodes", "rwf", b"\xFF" * 192, doc="confirmation codes"),
    Row("obj_exl", "TObjExl", "rwf", b"\xFF" * 96, doc="object flags"),
    # the page only writes this table: it is derived from obj_num on every store
    Row("obj_asg", "TObjAssign", "wf", b"\xFF" * 96, doc="object to detector index"),
    Row("obj_num", "TQvObjNums", "rwf", 0, doc="objects of detector channels"),
]

# System 7 panels are identified but not configured: the definition holds the identification.
SYSTEM7 = [
    Row("firmware_status", "Byte", "r", 0, doc="firmware state byte"),
    Row("firmware_version", "Byte", "r", lambda fw: fw.major * 10 + fw.minor, at=1,
        doc="version as major*10+minor"),
    Row("conf_state", "Byte", "r", lambda fw: fw.major, at=2, doc="system the configuration was made for"),
    Row("descriptor", "TSarvoDescriptor", "r", desc, at=10, doc="device descriptor"),
    Row("language", "Byte", "rwf", 0, doc="panel language (0 Russian)"),
]


# =====================================================================================
# Radio receivers and the RPP module: registrations from 0, settings from 1792
# =====================================================================================
def receiver_settings(fw):
    s = bytearray(256)
    s[0:16] = bytes([0x03]) * 16          # relays 1 and 2 follow every partition
    s[21] = 0x07                          # alarm/fire: relays 1-3
    s[27] = 0x03                          # arming: relays 1 and 2
    s[32] = 0x04                          # relay 3 inverse (sounder)
    s[33:42] = bytes([0, 255, 0, 1, 1, 255, 0, 255, 10])
    s[42:45] = bytes([1, 2, 4])           # alarm transmission, control lamp, sounder
    return bytes(s)


# The receiver keeps its registration table from address 0 and reports its descriptor only
# through identification: the descriptor block takes no part in the image (access empty) and
# overlaps the table on purpose.
RECEIVER_ROWS = [
    Row("rpu_backup", "TRPUBackupWrapper", "b", 0, at=0, doc="registered devices (scrambled)"),
    Row("descriptor", "TSarvoDescriptor", "", desc, at=10, doc="device descriptor (identification only)"),
    Row("rpu_settings", "TRPUSettingsWrapper", "rwf", receiver_settings, at=1792, doc="relays and outputs"),
]

RPP_ROWS = [
    Row("rpp_backup", "TRPUBackupWrapper", "b", 0, at=0, doc="registered devices (scrambled)"),
    Row("descriptor", "TSarvoDescriptor", "", desc, at=10, doc="device descriptor (identification only)"),
]


def e(major, minor, build): return Fw(PANEL, "e", major, minor, build)
def d(major, minor): return Fw(PANEL, "d", major, minor)
def rx(major, minor): return Fw(RECEIVER, "d", major, minor)


PANEL_PREFIX = {"QVM-M-e": "QVM_M_e", "QVM-M-e-9": "QVM_M_e9", "QVM-M-d": "QVM_M_d",
                "QVM-D-e": "QVM_D_e", "QVM-D-e-13": "QVM_D_e13", "QVM-D-d": "QVM_D_d",
                "QV-D-e": "QV_D_e", "QV-D-d": "QV_D_d", "NoDevice": "QVM_S7",
                "QVM-MRO": "QVM_MRO", "QVM-RPU-VELD": "QVM_RPU_VELD",
                # receivers with registrations share the prefix the backup files look for
                "QVM-RPU": "QVM_RPU", "QVM-RPU-NEW": "QVM_RPU"}


def prefix(fw):
    return PANEL_PREFIX[fw.device_type()]


EVENTLOG_BYTES = 15984

FAMILIES = [
    Family("extended 16-partition", 16, [e(1, 6, 3), e(1, 7, 3), e(1, 7, 5), e(3, 11, 2), e(3, 11, 4)],
           EXT, 22000, prefix),
    Family("extended 48-partition", 48, [e(1, 9, 2), e(1, 9, 4), e(3, 13, 1), e(3, 13, 3)],
           EXT, 24576, prefix),
    Family("classic", 0, [d(1, 5), d(3, 5)], CLASSIC, 4352, prefix),
    Family("QV", 0, [e(5, 6, 0), d(5, 2)], QV, 4352, prefix),
    Family("system 7", 0, [e(7, 1, 0)], SYSTEM7, 4352, prefix),
    Family("receivers", 0, [rx(1, 2), rx(6, 0), rx(10, 3), rx(10, 4)], RECEIVER_ROWS, 2048, prefix,
           overlaps=[("descriptor", "rpu_backup")]),
]

RPP = Family("RPP module", 0, [rx(10, 4)], RPP_ROWS, 1792, lambda fw: "QVM_RPP",
             overlaps=[("descriptor", "rpp_backup")])

# Newest definition of each catalogue family (Demo mode opens it).
CATALOGUE = [
    (PANEL, 1, e(1, 9, 4)), (PANEL, 3, e(3, 13, 3)), (PANEL, 5, e(5, 6, 0)), (PANEL, 7, e(7, 1, 0)),
    (RECEIVER, None, rx(10, 4)),
]
