"""Firmware identities of the definitions and the version tests the pages use."""
from dataclasses import dataclass

PANEL = 305
RECEIVER = 18


@dataclass(frozen=True)
class Fw:
    """One firmware a definition is written for: device code, family letter, version."""
    devtype: int
    letter: str          # 'e' extended family, 'd' classic family
    major: int
    minor: int
    build: int = 0

    # --- identity -----------------------------------------------------------------
    @property
    def e(self):
        return self.letter == 'e'

    @property
    def panel(self):
        return self.devtype == PANEL

    @property
    def receiver(self):
        return self.devtype == RECEIVER

    @property
    def file_name(self):
        if self.panel and self.e:
            return "305_e_%d_%d_%d.xml" % (self.major, self.minor, self.build)
        if self.panel:
            return "305_d_%d_%d.xml" % (self.major, self.minor)
        return "18_d_%d_%d.xml" % (self.major, self.minor)

    @property
    def fwver(self):
        return "%d.%d.%d" % (self.major, self.minor, self.build)

    def descriptor(self):
        """The 9 bytes the device reports: code, variant word, major, minor, build, 0, 0."""
        code = [self.devtype & 0xFF, self.devtype >> 8]
        if self.panel and self.e:
            # low byte 'e', high byte the hardware line: 'M' for system 1, 'D' otherwise
            variant = [ord('e'), ord('M') if self.major == 1 else ord('D')]
        elif self.panel:
            # classic panels report 0x644D ("Md") on line 1 and 0x6444 ("Dd") otherwise
            variant = [ord('M') if self.major == 1 else ord('D'), ord('d')]
        else:
            variant = [0, ord('d')]
        return bytes(code + variant + [self.major, self.minor, self.build, 0, 0])

    def device_type(self):
        """The settings-tree section the connection control derives from the descriptor."""
        if self.panel:
            if self.major == 1:
                return ("QVM-M-e-9" if self.minor > 7 else "QVM-M-e") if self.e else "QVM-M-d"
            if self.major == 3:
                return ("QVM-D-e-13" if self.minor > 11 else "QVM-D-e") if self.e else "QVM-D-d"
            if self.major == 5:
                return "QV-D-e" if self.e else "QV-D-d"
            return "NoDevice"
        v = (self.major * 10 + self.minor) & 0xFF
        if v <= 39:
            return "QVM-MRO"
        if v <= 99:
            return "QVM-RPU-VELD"
        return "QVM-RPU" if v <= 103 else "QVM-RPU-NEW"

    # --- tests the settings pages switch on -----------------------------------------
    @property
    def p13(self):
        """Panels of systems 1 and 3 (the partition panels)."""
        return self.panel and self.major in (1, 3)

    @property
    def qv(self):
        return self.panel and self.major == 5

    @property
    def gen48(self):
        return self.panel and ((self.major == 1 and self.minor > 7) or (self.major == 3 and self.minor > 11))

    @property
    def gen16(self):
        return self.panel and ((self.major == 1 and self.minor < 8) or (self.major == 3 and self.minor < 12))

    @property
    def partitions(self):
        return 48 if self.gen48 else 16

    @property
    def day_night(self):
        return self.panel and ((self.major == 1 and self.minor > 6) or (self.major == 3 and self.minor > 10))

    @property
    def analog_fire(self):
        return self.e and self.day_night

    @property
    def per_partition_delays(self):
        m, n, b = self.major, self.minor, self.build
        return self.e and self.panel and (
            (m == 1 and (n > 6 or (n == 6 and b > 3))) or (m == 3 and (n > 10 or (n == 10 and b > 2))))

    @property
    def short_dialer(self):
        """"table_71" in its 12-byte form."""
        return self.major == 1 and self.minor < 8

    @property
    def dialer48(self):
        """The dialer counts 48 partition records and uses the category tree."""
        return self.minor > 7

    @property
    def dialer_events(self):
        """Entries of the event-code lists: old 40, middle 48, new 70."""
        if self.minor <= 6 and self.build <= 5:
            return 40
        return 48 if self.minor <= 7 else 70

    @property
    def small_categories(self):
        """11 event categories: the 28-byte category record."""
        return self.minor <= 6 and self.build <= 5

    @property
    def phone_volume(self):
        return not (self.major == 1 and self.minor < 7 and self.build < 7)

    @property
    def receiver_registrations(self):
        return self.receiver and (self.major * 10 + self.minor) > 99
