#!/usr/bin/env python3
"""Consistency check of the settings-tree menus, the tips index and the help pages.

The program finds a page's help through three data files that are edited by hand:
drv_base/Menu.<LANG>.xml names the page keys of each device section, drv_base/tips.xml
maps every page key to a help file per language, and the help pages carry one anchor per
control so that entering a control scrolls the help pane to its description.  A typo in
any of them silently shows an empty help pane or a page without the anchor, so this
script cross-checks all three.

Usage: helpcheck.py [source-root]     (exit status 0 when everything is consistent)
"""
import html.parser
import os
import sys
import xml.etree.ElementTree as ET

LANGUAGES = ("ru", "en")
GROUP_KEY = "SelectSubMenuTS"

DEVICE_SECTIONS = ("QVM-M-e", "QVM-M-e-9", "QVM-M-d", "QVM-D-e", "QVM-D-e-13", "QVM-D-d",
                   "QV-D-e", "QV-D-d", "QVM-MRO", "QVM-RPU-VELD", "QVM-RPU", "QVM-RPU-NEW",
                   "QVM-RTR")
SPECIAL_SECTIONS = {"Wait": "WaitForSynchronizeTS", "NoDevice": "DeviceNotSupportTS"}

WORK_AREA_KEYS = ("ChangeConf", "ChangeSoft", "ChangeBMSoft", "Backup", "EventLog",
                  "EventLog2", "SystemCtrl")


def radio(name, count):
    """A radio group is entered as "#name" with no item selected, else "#name<index>"."""
    return [name] + ["%s%d" % (name, i) for i in range(count)]


def numbered(prefix, first, last):
    return ["%s%d" % (prefix, i) for i in range(first, last + 1)]


PARTITION_DIALOG = [*radio("RazdTypeRdG2", 4), "EntryDelay1", "EntryDelayUD1", "ExitDelay1",
                    "ExitDelayUD1", *radio("PartPropsLB", 7), "NameRzdCmB", "PartOwnerNameEdit",
                    "NThresholdEdit", "NThresholdUP", "DThresholdEdit", "DThresholdUP",
                    "PassageGroupLB", "PartialArmingLB", "SilentAlarmLB"]

# Controls whose help anchor must exist on the page's help, by page key.  Controls whose
# kind is not fixed (two-item choices that may be radio groups) carry both anchor forms.
PAGE_ANCHORS = {
    "RMainSettingsTS": ["UserPwdEdit", "EngineerPwdEdit", *radio("ConfirmPaswrd", 2),
                        *radio("InternalSoundRG", 3), "EditTimesound", "Timesound",
                        *radio("LCDBacklightRG", 3), "EditTimeLCD", "TimeLCD",
                        "EditExternalSound", "ExternalSound", "DisplayModeCB"],
    "RSpecSettingsTS": [*radio("TelComm", 2), *radio("GSMComm", 2), *radio("ExternalKB", 2),
                        "UseExtLIN", *numbered("Rpu", 1, 4), "ClearEventlogBtn"],
    "RVoiceModuleTS": ["EnableVMChB", "VModuleVolumeTrackBar", "EnableAutoRemChB",
                       "AutoRemL1DTP", "AutoRemL2DTP", "SilenceStartDTP", "SilenceEndDTP",
                       "ReminderAfterDisarmChB", "IzvStatusCheckListBox",
                       "RemindersCheckListBox"],
    "RBellSettingsTS": ["BellLB"],
    "RPowerManagmentTS": ["PluggedLnVoltage", "GotoBattVoltage", "DelayGotoBatt",
                          "DelayGotoBattEdit", "BattVoltage", "DischargeVoltage",
                          "PowerSupplyModuleCB"],
    "RDisplayFilterTS": ["DisplayFilterList"],
    "RPartitionsStateMemTS": ["PartStateMemSwitchOnChB", "PartitionsStateMemList"],
    "RQvMainSettingsTS": ["QvUserPwdEdit", "QvEngineerPwdEdit", *radio("QvConfirmPaswrd", 2),
                          "DeviceSpeedCmB", *radio("QvInternalSoundRG", 3), "QvTimesoundEdit",
                          "QvTimesound", *radio("QvLCDBacklightRG", 3), "QvTimeLcdEdit",
                          "QvTimeLCD"],
    "RQvNoticeStatusTS": numbered("NoticeStatCmb", 1, 7),
    # The partition dialog reports its controls against the page it was opened from.
    "RPartitionsTS": ["PartitionsLV", "PartitionsCommonStateSG", "PartScrollUD",
                      "InactiveTimeCB", *numbered("EventStatus", 1, 6), "NDTime", "DNTime",
                      *PARTITION_DIALOG],
    "RAssignmentsTS": ["RPDI", "RPDIValueCmb"],
    "RAssignmentsNewTS": ["TraAssignmentTV", "TraListLV", "Button6", *PARTITION_DIALOG],
    "RZoneAssignmentsTS": ["ZoneTV"],
    "RExclusionArmingTS": ["ExclusionArmingList"],
    "RTouchMemoryTS": ["TMKeysLV", "TMKeyEdit", "TMKeysPartitions"],
    "RArmCodesTS": ["ArmCodesLV", "KeyEdit", "ArmCodesPartitions", *radio("ConstraintCode", 2),
                    "QuickArmCodeNum"],
    "RQvCodesTS": ["QVCodesSG", "QVCodeEdit"],
    "RQvObjectsAssignmentsTS": ["QVObjSG", "RPDCmB"],
    "RSysoutsTS": [*radio("RelayWorkMode", 7), "RelayAssignmentsLB", "RelayEventsLB",
                   "RelayOnTime", "RelayOffTime", "RelayDuration", "RelayInv", "RelayCtrl"],
    "RQvRelayTS": [*radio("ReleWorkMode1", 3), *radio("ReleWorkMode2", 3)],
    "RRvaRelayTS": ["RvaRelayAssignmentsLB", *radio("RvaRelayWorkMode", 7), "RvaRelayEventsLB",
                    "RvaRelayOnTime", "RvaRelayOffTime", "RvaRelayDuration", "RvaRelayInverse"],
    "RRvaSysoutsTS": ["RvaRelayAssignISLB", *radio("RvaSARelayWorkModeRG", 3),
                      "RvaSARelayEventsLB", "RvaSARelayOnTime", "RvaSARelayOffTime",
                      "RvaSARelayDuration", "RvaSARelayInverse"],
    "RTelDialerMainSettingsTS": ["PhrasePause", "DialType", "DialPause", "UrgentEvtBuf",
                                 "ObjNumber", "DelayInputCmb", "PstnProfileCmb",
                                 "CommSessionCB", "PhoneVolumeEdit"],
    # The notification dialog reports its lists against the recipient page.
    "RTelDialerRecipientsTS": ["PhoneEdit", "AccountEdit", "MessageTypeCB", "PriorityCB",
                               "NotifTypeBtn", "RecipientParts", "EventsByCategorySG",
                               "EventsByCategoryTV", "RepeatIntervalCB", "RepeatCB",
                               "WaitLiftUpCB", "ConfirmationCB"],
    "RTelDialerDigitalCodesTS": ["EvtCodesSG", "EvtCodeEdit"],
    "RTelDialerTransmissionPeriodicityTS": ["TransPeriodSG", "TransPeriodValCmb",
                                            "TransDelayValCmb"],
    "RTelDialerRemoteCtrlTS": ["RemoteCtrlSG", "StatusReqSG", "RemoteCtrlEdit"],
    "RTelDialerRemoteCtrlSettingsTS": ["RemoteAccessPwdEdit", "RemoteCtrlPwdEdit",
                                       "RemoteCtrlForbidChB", "RemoteCtrlAbsForbidChB"],
    "RTelDialerTonalSequenceTS": ["TonalSeqSG", "Tone", "Tone1", "Tone2", "Tone3",
                                  "TonalSeqPlayBtn", "TonalPlaybackBtn"],
    "RTelDialerDialupGroupsTS": ["GroupsSG"],
    "RTelDialerDialupGroups2TS": ["DialupGroupsTV"],
    "RSchedulerTS": ["SchedulerChB", "SchedulerSG", "SchedulerTimePicker",
                     "SchedulerCodeSelector"],
    "RAdjustTimeTS": ["AdjTimeLen", "AdjTimeEd1", "AdjTimeInc", "AdjTimeEd2", "AdjTimeDec",
                      "AdjTimeEd3"],
    "RRemoveTraTS": ["TraListLB"],
    "RRvaWorkModeTS": [*radio("RvaModeRG", 3)],
    "RRvaActionsTS": ["RvaActionsLV", "ChCtrlTime", "FreqLit"],
    "RTraActionsTS": ["TraActionsLV", "Rva", "Rtr"],
    "InWorkTS": [],
    "SelectSubMenuTS": [],
    "WaitForSynchronizeTS": [],
    "DeviceNotSupportTS": [],
    "RRvaVeldTS": [],
    "REventLogViewTS": ["EventLogView", "FiltersLV", "DateTimePicker1", "DateTimePicker2",
                        "RazdNameCmB", "PanelChB", "RpuChB", "RpdChB", "GsmChB", "TelChB",
                        "RPUCmB", "RpdCmB", "QvmEventTypesLB", "QvEventTypesLB"],
    "RChangeSoftTS": ["FW_DeviceInfo", "FW_List"],
    "RBackupWizardTS": [*radio("BackupWizRG1", 3), *radio("BackupWizRG2", 3), "WizObjNumEdit",
                        "WizRpuRtrAdr", *radio("WizRpuRtrSelect", 2), "WizDefaultFileName",
                        "WizConfigCode", "WizUseDefaultFileName", "WizBackupFileName",
                        "BrowseBackupFileBtn", *radio("WizRpuRtrSelect2", 2), "WizPrev",
                        "WizNext", "WizFinish"],
    # Work areas: the firmware and event-log panes show the same controls as their pages.
    "ChangeConf": [],
    "ChangeSoft": ["FW_DeviceInfo", "FW_List"],
    "ChangeBMSoft": ["FW_DeviceInfo", "FW_List"],
    "Backup": [],
    "EventLog": ["EventLogView"],
    "EventLog2": ["EventLogView"],
    "SystemCtrl": [],
}

# Pages that several sibling nodes share and that take their record from the node's
# position under the parent: key -> the allowed numbers of siblings.
POSITIONAL_PAGES = {"RSysoutsTS": (4, 5), "RTelDialerRecipientsTS": (8,),
                    "RRvaRelayTS": (3,), "RRvaSysoutsTS": (3,)}


class Report:
    def __init__(self):
        self.errors = []

    def error(self, text):
        self.errors.append(text)


class AnchorCollector(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.anchors = set()
        self.charset = None

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        if tag == "a" and attrs.get("name"):
            self.anchors.add(attrs["name"])
        if attrs.get("id"):
            self.anchors.add(attrs["id"])
        if tag == "meta" and attrs.get("charset"):
            self.charset = attrs["charset"].lower()


def parse_xml(path, report):
    try:
        return ET.parse(path).getroot()
    except (OSError, ET.ParseError) as exc:
        report.error("%s: cannot be read: %s" % (path, exc))
        return None


def walk_items(element, depth=0):
    """Yields (depth, item, parent item) in the pre-order the program builds its tree in."""
    for child in element:
        if not isinstance(child.tag, str):
            continue  # comments and processing instructions
        yield depth, child, element
        yield from walk_items(child, depth + 1)


def section_shape(section):
    return [(depth, item.get("index")) for depth, item, _ in walk_items(section)]


def check_menu_file(path, report):
    root = parse_xml(path, report)
    if root is None:
        return None
    sections = {}
    for section in root:
        if not isinstance(section.tag, str):
            continue
        name = section.get("name")
        if name in sections:
            report.error("%s: section %s appears twice" % (path, name))
            continue
        sections[name] = section
        for _, item, parent in walk_items(section):
            if not item.get("name") or not item.get("index"):
                report.error("%s: %s has an item without name or index" % (path, name))
            if len(item) and item.get("index") != GROUP_KEY:
                report.error("%s: %s: group %r should use %s"
                             % (path, name, item.get("name"), GROUP_KEY))
        check_positional_pages(path, name, section, report)
        check_digital_code_captions(path, name, section, report)
    for name in DEVICE_SECTIONS + tuple(SPECIAL_SECTIONS):
        if name not in sections:
            report.error("%s: section %s is missing" % (path, name))
    for name, key in SPECIAL_SECTIONS.items():
        if name in sections and section_shape(sections[name]) != [(0, key)]:
            report.error("%s: section %s must hold the single node %s" % (path, name, key))
    return sections


def check_positional_pages(path, name, section, report):
    for _, item, parent in walk_items(section):
        key = item.get("index")
        if key not in POSITIONAL_PAGES:
            continue
        siblings = [c for c in parent if isinstance(c.tag, str)]
        if parent is section or parent.get("index") != GROUP_KEY:
            report.error("%s: %s: %s must sit under a group node" % (path, name, key))
        elif any(c.get("index") != key or len(c) for c in siblings):
            report.error("%s: %s: the group of %s holds other nodes" % (path, name, key))
        elif len(siblings) not in POSITIONAL_PAGES[key]:
            report.error("%s: %s: %d nodes of %s, expected %s"
                         % (path, name, len(siblings), key, POSITIONAL_PAGES[key]))


def check_digital_code_captions(path, name, section, report):
    # The event-code page picks its protocol from the node caption.
    for _, item, _ in walk_items(section):
        if item.get("index") == "RTelDialerDigitalCodesTS":
            caption = item.get("name", "")
            if ("ContactID" in caption) == ("SIA" in caption):
                report.error("%s: %s: caption %r must name exactly one of ContactID, SIA"
                             % (path, name, caption))


def check_menus(root_dir, report):
    menus = {}
    for lang in LANGUAGES:
        path = os.path.join(root_dir, "drv_base", "Menu.%s.xml" % lang.upper())
        menus[lang] = check_menu_file(path, report)
    if any(m is None for m in menus.values()):
        return set()
    ru, en = menus["ru"], menus["en"]
    if list(ru) != list(en):
        report.error("Menu files list different sections: %s / %s" % (list(ru), list(en)))
    used = set()
    for name in ru:
        if name not in en:
            continue
        shape_ru, shape_en = section_shape(ru[name]), section_shape(en[name])
        if shape_ru != shape_en:
            report.error("section %s differs between the Menu files" % name)
        used.update(key for _, key in shape_ru + shape_en)
    return used


def check_tips(root_dir, used_keys, report):
    path = os.path.join(root_dir, "drv_base", "tips.xml")
    root = parse_xml(path, report)
    if root is None:
        return {}
    tips = {}
    for entry in root:
        if not isinstance(entry.tag, str):
            continue
        key = entry.get("number")
        if key in tips:
            report.error("tips.xml: %s appears twice" % key)
        files = {}
        for child in entry:
            if isinstance(child.tag, str):
                files[child.tag] = (child.text or "").strip()
        for lang in LANGUAGES:
            if not files.get(lang):
                report.error("tips.xml: %s has no %s page" % (key, lang))
        tips[key] = files
    for key in sorted(set(PAGE_ANCHORS) | used_keys):
        if key not in tips:
            report.error("tips.xml: no entry for %s" % key)
    for key in tips:
        if key not in PAGE_ANCHORS:
            report.error("tips.xml: %s is not a known page or work-area key" % key)
    return tips


def read_page(path, report):
    try:
        with open(path, "rb") as f:
            text = f.read().decode("utf-8")
    except OSError:
        report.error("help page %s is missing" % path)
        return None
    except UnicodeDecodeError:
        report.error("help page %s is not UTF-8" % path)
        return None
    collector = AnchorCollector()
    collector.feed(text)
    if collector.charset != "utf-8":
        report.error("help page %s lacks <meta charset=\"utf-8\">" % path)
    return collector


def check_help(root_dir, tips, report):
    help_dir = os.path.join(root_dir, "help")
    if not os.path.isfile(os.path.join(help_dir, "null.htm")):
        report.error("help/null.htm is missing")
    for key, files in sorted(tips.items()):
        for lang in LANGUAGES:
            name = files.get(lang)
            if not name:
                continue
            page = read_page(os.path.join(help_dir, *name.replace("\\", "/").split("/")),
                             report)
            if page is None:
                continue
            for anchor in PAGE_ANCHORS.get(key, []):
                if anchor not in page.anchors:
                    report.error("%s (%s): anchor #%s is missing" % (name, key, anchor))


def main(argv):
    root_dir = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..")
    report = Report()
    used = check_menus(root_dir, report)
    tips = check_tips(root_dir, used, report)
    check_help(root_dir, tips, report)
    for line in report.errors:
        print(line)
    if report.errors:
        print("%d problem(s) found" % len(report.errors))
        return 1
    print("menus, tips and help pages are consistent")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
