#pragma once

#include "session/FirmwareSafetyCopy.h"

class TConnectionControl;
class TZDevSettingsForm;

// The window's side of the copies kept before a panel's firmware is replaced: saving them
// (and asking whether to go on without them when that fails), and, when the
// configuration after the update failed, saying where they are and offering them back.
class TFirmwareSafetyActions {
public:
    // False when the copies could not be saved and the installer chose not to go on.
    static bool Save(TConnectionControl& control, TZDevSettingsForm& form, TFirmwareSafetyCopies& copies);
    static void OfferRestore(TConnectionControl& control, TZDevSettingsForm& form, const TFirmwareSafetyCopies& copies);
};
