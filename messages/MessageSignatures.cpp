#include "messages/MessageSignatures.h"

namespace Mui {

namespace {

// One row per catalogue message the program shows: its number and the values
// the code formats into it (see FormatMatches), "" for texts shown as they
// stand. Add a row when code starts using a message; the comment names the
// situation (the English text) and, for formats, the values in order.
constexpr MessageSignature Signatures[] = {
    {1, "ss"}, // %s %s [device name, firmware version text]
    {2, ""}, // Saving the settings to a file...
    {3, ""}, // Kelmo-R
    {4, ""}, // A file with this name already exists. Replace it?
    {5, ""}, // The settings have been saved to the file.
    {6, ""}, // The settings could not be saved to the file.
    {7, ""}, // Operation cancelled.
    {8, ""}, // Opening a settings file...
    {9, ""}, // The settings have been loaded from the file.
    {10, ""}, // The settings file could not be opened: the file is damaged or this ...
    {11, ""}, // No help file was found for the selected language.
    {12, ""}, // Device disconnected.
    {13, ""}, // No device found.
    {14, ""}, // Check that the device is switched on and connected to a USB port of...
    {15, ""}, // Several devices were found.
    {16, ""}, // Connect only one device to the computer.
    {17, ""}, // The program continues in Demo mode.
    {18, ""}, // Searching for the device...
    {19, ""}, // Connecting to the device...
    {20, ""}, // Sarvo-305M-ZK M
    {21, ""}, // Sarvo-305-ZK M
    {22, ""}, // Sarvo-305-ZK
    {23, ""}, // Unknown device
    {24, ""}, // Device connected.
    {25, ""}, // The device has been unplugged. The connection is closed.
    {26, ""}, // Could not establish a connection with the device.
    {27, ""}, // Writing the settings to the device...
    {28, ""}, // The settings have been written to the device.
    {29, ""}, // Error writing the settings to the device.
    {30, ""}, // Reading the settings from the device...
    {31, ""}, // The settings have been read from the device.
    {32, ""}, // Error reading the settings from the device.
    {33, ""}, // Partition
    {34, ""}, // Fire
    {35, ""}, // Technological
    {36, ""}, // Security
    {37, ""}, // Not registered
    {38, ""}, // Wired zone 1
    {39, ""}, // Wired zone 2
    {40, ""}, // SOS input
    {41, ""}, // Type
    {42, ""}, // Double trigger
    {43, ""}, // Integration time, ms
    {44, ""}, // No.
    {48, ""}, // channels:
    {49, ""}, // Channels
    {50, ""}, // Object
    {51, ""}, // Flag
    {52, ""}, // Transmitter
    {53, ""}, // Always
    {54, ""}, // 0 seconds
    {55, ""}, // Message type
    {56, ""}, // Periodicity
    {57, ""}, // Transmission delay
    {58, ""}, // Alarms
    {59, ""}, // Technological alarms
    {60, ""}, // Technological restorals
    {61, ""}, // Test reports
    {62, ""}, // Tamper and wired zones
    {63, ""}, // Group / Recipient
    {64, "d"}, // Group %d [group number]
    {65, "f"}, // %.1f s [seconds (0.5 steps)]
    {66, ""}, // Permanent
    {67, ""}, // Telephone number: digits, W waits for the dial tone, P pause, T ton...
    {68, ""}, // Event
    {69, ""}, // Event code
    {70, ""}, // Alarm
    {71, ""}, // Fire
    {72, ""}, // Panic button
    {73, ""}, // Housing tamper
    {74, ""}, // Housing tamper restored
    {75, ""}, // Duress
    {76, ""}, // Armed
    {77, ""}, // Disarmed
    {78, ""}, // Automatic arming
    {79, ""}, // Transmitter trouble
    {80, ""}, // Transmitter restored
    {81, ""}, // Transmitter link lost
    {82, ""}, // Transmitter link restored
    {83, ""}, // Transmitter battery low
    {84, ""}, // Transmitter battery restored
    {85, ""}, // Transmitter tamper
    {86, ""}, // Transmitter tamper restored
    {87, ""}, // Mains failure
    {88, ""}, // Mains restored
    {89, ""}, // Zone tamper
    {90, ""}, // Zone tamper restored
    {91, ""}, // Zone trouble
    {92, ""}, // Wired zone open circuit
    {93, ""}, // Wired zone short circuit
    {94, ""}, // Wired zone restored
    {95, ""}, // Zone bypass
    {96, ""}, // Zone restored
    {97, ""}, // Panel trouble
    {98, ""}, // Battery low
    {99, ""}, // Battery restored
    {100, ""}, // Receiver trouble
    {101, ""}, // Receiver restored
    {102, ""}, // Radio channel jammed
    {103, ""}, // Radio channel restored
    {104, ""}, // Telephone line trouble
    {105, ""}, // Telephone line restored
    {106, ""}, // GSM module trouble
    {107, ""}, // GSM module restored
    {108, ""}, // Panel restart
    {109, ""}, // Programming mode entered
    {110, ""}, // Programming mode left
    {111, ""}, // Command
    {112, ""}, // Switch output OK 1
    {113, ""}, // Switch output OK 2
    {114, ""}, // Status request
    {115, ""}, // Arm
    {116, ""}, // Disarm
    {117, ""}, // Listen-in
    {118, ""}, // Access code
    {119, "d"}, // Recipient %d [recipient number]
    {120, ""}, // Backup of the radio device registrations held in the control panel.
    {122, ""}, // No settings are available for this device
    {123, "ds"}, // Partition %d: %s [partition number, partition name]
    {124, ""}, // Type:
    {125, ""}, // Properties:
    {126, ""}, // Automatic re-arming
    {127, ""}, // Silent alarm
    {128, ""}, // 24 hours
    {129, ""}, // Entry/exit delay
    {130, ""}, // Inactivity arming
    {131, ""}, // Partial arming
    {132, ""}, // Delays:
    {133, "d"}, // Entry delay: %d s [entry delay, s]
    {134, "d"}, // Exit delay: %d s [exit delay, s]
    {135, ""}, // A touch-memory key code must have 12 characters.
    {136, ""}, // Invalid character
    {137, ""}, // Only the digits 0-9 and the letters A-F are allowed.
    {138, ""}, // A code must have at least 3 digits.
    {139, "d"}, // This code is already in use (code %d). [code number]
    {140, "d"}, // The duress code of this code equals code %d. [code number]
    {141, ""}, // Only digits and the characters B, P, T, W are allowed.
    {142, "d"}, // %d s [seconds]
    {143, "dd"}, // %d min %d s [minutes, seconds]
    {144, "d"}, // %d min [minutes]
    {145, ""}, // The user password must have at least 3 digits.
    {146, ""}, // The engineer password must have 4 digits.
    {147, ""}, // The remote access password must have 3 to 6 digits.
    {148, ""}, // The access code must have 3 to 6 digits.
    {151, ""}, // This file is already in the list.
    {152, ""}, // Receiver radio module
    {153, ""}, // Voice module word bank
    {154, ""}, // Russian
    {155, ""}, // English
    {156, ""}, // German
    {157, ""}, // Turkish
    {158, ""}, // Unknown language
    {159, ""}, // Voice module
    {160, ""}, // Select a firmware file in the list first.
    {161, ""}, // Write the selected firmware to the device? Do not disconnect the de...
    {162, ""}, // Backup of the radio device registrations held in a receiver or repe...
    {163, ""}, // Writing the firmware to the device...
    {164, ""}, // Passage zone
    {165, ""}, // Writing the settings after the firmware update...
    {166, ""}, // Checking the firmware file...
    {167, ""}, // The firmware has been written to the device.
    {168, ""}, // Error writing the firmware to the device.
    {169, "d"}, // Receiver %d [receiver number]
    {170, ""}, // GSM module
    {171, ""}, // Telephone module
    {172, ""}, // extended
    {173, ""}, // Voice module
    {174, ""}, // PIR detector
    {175, ""}, // Door contact
    {176, ""}, // Smoke detector
    {177, ""}, // Heat detector
    {178, ""}, // Key fob
    {179, ""}, // Radio siren
    {180, ""}, // Radio relay
    {181, ""}, // Sounder with battery
    {182, ""}, // Water leak detector
    {183, ""}, // Radio device
    {184, ""}, // Code
    {185, ""}, // TM key
    {186, ""}, // Partition
    {187, ""}, // Restoral
    {188, ""}, // System
    {189, ""}, // Power on
    {190, ""}, // Panel
    {191, ""}, // Power restored
    {192, ""}, // Battery
    {193, ""}, // Tamper restored
    {194, ""}, // Battery compartment
    {195, ""}, // Radio channel restored
    {196, ""}, // Module restored
    {197, ""}, // Link restored
    {198, "d"}, // Transmitter %d [transmitter number]
    {199, ""}, // Detector tamper restored
    {200, "d"}, // Wired zone %d [wired zone number]
    {201, ""}, // Trouble
    {202, ""}, // No SIM card
    {203, ""}, // PIN code not entered
    {204, ""}, // No radio channel
    {205, "d"}, // Module trouble, code %d [module fault code]
    {206, ""}, // Event not delivered
    {207, ""}, // Power trouble
    {208, ""}, // Tamper
    {209, ""}, // No link
    {210, ""}, // Housing tamper
    {211, ""}, // Radio channel jammed
    {212, ""}, // No synchronisation
    {213, ""}, // Settings restored
    {214, ""}, // Alarm
    {215, ""}, // Attention
    {216, ""}, // Fire
    {217, ""}, // Emergency
    {218, ""}, // Disarming
    {219, "d"}, // TM key %d [key number]
    {220, "d"}, // Code %d [code number]
    {221, ""}, // Code guessing
    {222, ""}, // TM key registered
    {223, "d"}, // TM key %d [key number]
    {224, ""}, // Code registered
    {225, "d"}, // Code %d [code number]
    {226, ""}, // Arming
    {227, ""}, // Partial arming
    {228, ""}, // Arming, automatic
    {229, ""}, // Auto-arming
    {230, ""}, // Arming by schedule
    {231, ""}, // TM key deleted
    {232, ""}, // Code deleted
    {233, ""}, // Fire test
    {234, ""}, // Date/time changed
    {235, ""}, // Engineer logged in
    {236, ""}, // Engineer logged out
    {237, ""}, // Event log nearly full
    {238, ""}, // Event log overflow
    {239, ""}, // Radio device registered
    {240, ""}, // Radio device deleted
    {241, "d"}, // Receiver %d [receiver address]
    {242, "d"}, // Object %d [object number]
    {243, ""}, // System
    {244, "d"}, // Transmitter %d [transmitter number]
    {245, ""}, // Detector link restored
    {246, "d"}, // Number %d [number from the event]
    {247, ""}, // Detector link lost
    {248, ""}, // No partitions
    {249, ""}, // Accepted by code
    {250, "d"}, // User key %d [key number]
    {251, "d"}, // User %d [user number]
    {252, ""}, // Identification
    {253, ""}, // Service
    {254, ""}, // Excluded from service
    {255, ""}, // Service
    {256, ""}, // Included in service
    {257, ""}, // Backup of the radio device registrations held in an RPP module.
    {258, ""}, // Quit the program?
    {259, ""}, // Opening an event log file...
    {260, ""}, // The event log has been loaded from the file.
    {261, ""}, // Reading the event log from the device...
    {262, ""}, // The event log has been read.
    {263, ""}, // Error reading the event log.
    {264, ""}, // The event log could not be loaded from the file.
    {265, ""}, // Saving the event log has finished.
    {266, ""}, // No events match the conditions.
    {267, ""}, // Event log of 
    {268, ""}, // The selected firmware file does not suit the connected device.
    {270, ""}, // MRO Sarvo-ZK M
    {271, ""}, // Receiver Sarvo-ZK M (VELD)
    {272, ""}, // Receiver Sarvo-ZK M
    {274, ""}, // The spreadsheet file could not be written.
    {275, ""}, // Partition/Flat/Office/Warehouse/Shop/Garage/Basement/Attic/Corridor...
    {276, ""}, // Analog fire
    {277, ""}, // With duress codes in use, a code whose last digit is one higher dis...
    {278, "d"}, // This code is the duress code of code %d. [code number]
    {279, ""}, // A confirmation code must have at least 3 digits.
    {280, ""}, // This confirmation code is already in use.
    {282, "dd"}, // Channel %d is assigned to object %d [channel, object number]
    {287, ""}, // Double trigger of fire detectors
    {288, ""}, // The backup has been saved to the file.
    {289, ""}, // Backup files (*.rrg)|*.rrg
    {290, ""}, // The firmware has been written. Write the factory settings of the ne...
    {291, ""}, // SFAT
    {292, ""}, // Switch the output to the combined mode (sound and special)?
    {293, ""}, // This firmware version checks the board for errors. Enable the board...
    {294, ""}, // Receiver
    {295, ""}, // MRO module
    {296, ""}, // Repeater
    {297, ""}, // This mode is not supported by the receiver's firmware version.
    {298, ""}, // Searching for the device...
    {299, ""}, // The registration data has been read.
    {300, ""}, // The registration data could not be read.
    {301, ""}, // Writing the registration data to the device...
    {302, ""}, // The registration data has been restored.
    {303, ""}, // Error writing the registration data to the device.
    {304, ""}, // The settings have changed. Write them to the device?
    {305, ""}, // The settings have changed. Save them to a file?
    {308, ""}, // The backup could not be saved.
    {309, ""}, // The wired zone type (fire/security) does not match the partition type.
    {310, ""}, // By event source
    {311, ""}, // By partition
    {312, ""}, // By object
    {313, ""}, // By period
    {314, ""}, // By event type
    {315, ""}, // The file holds firmware of another version. Continue?
    {316, ""}, // Technological, 24 hours
    {317, "ssss"}, // The device firmware %s (%s) differs from the file's %s (%s). Carry ... [version and name of the device, then of the file]
    {318, ""}, // The settings have been carried over from the file.
    {319, "d"}, // %d%% of the settings have been carried over. [percentage carried over]
    {320, ""}, // Read the settings from the connected device?
    {321, ""}, // The open configuration does not suit the connected device. Read the...
    {322, ""}, // Load the settings from the file into the current configuration?
    {324, "ss"}, // %s %s [device name, version text of the file]
    {325, ""}, // Silent alarm
    {326, ""}, // 24-hour zone alarm
    {327, ""}, // Technological alarm
    {328, ""}, // Burglary alarm
    {329, ""}, // Alarm restored
    {330, ""}, // Fire alarm
    {331, ""}, // Attention (pre-alarm)
    {332, ""}, // Fire detector trouble
    {333, ""}, // Fire detector restored
    {334, ""}, // Smoke detector dusty
    {335, ""}, // Smoke detector restored
    {336, ""}, // Output trouble
    {337, ""}, // Output restored
    {338, ""}, // All TM keys deleted
    {339, ""}, // All codes deleted
    {340, ""}, // Service reports (equipment)
    {341, ""}, // Alarm reset
    {342, ""}, // Re-arm
    {343, ""}, // Stop dialling
    {344, ""}, // support@orvek.ru
    {345, ""}, // www.orvek.ru
    {346, ""}, // All partitions armed
    {347, ""}, // All partitions disarmed
    {348, ""}, // Open a backup
    {349, "d"}, // This TM key is already stored (key %d). [key number]
    {350, ""}, // The user password must differ from the engineer password.
    {351, ""}, // The QV user password must differ from the QV engineer password.
    {352, ""}, // Save the backup
    {353, ""}, // Repeater
    {354, ""}, // Water leak detector
    {355, ""}, // Combined detector
    {356, ""}, // Panic button
    {357, ""}, // Key fob
    {358, ""}, // Universal transmitter
    {359, ""}, // Radio keypad
    {360, ""}, // The removal of the radio devices has been written to the device.
    {361, ""}, // The event log holds records with an invalid date or time.
    {362, ""}, // System
    {363, ""}, // The factory settings have been restored. Use "Write to device" to t...
    {364, ""}, // s
    {365, ""}, // min
    {366, ""}, // Transmitter panic button
    {367, ""}, // The language changes when the program restarts. Restart the program...
    {368, ""}, // Alarm/Fire (partition)
    {369, ""}, // Tamper/Tamper restored (partition)
    {370, ""}, // Arm/Disarm by code/key (partition)
    {371, ""}, // Trouble/Trouble restored (partition)
    {372, ""}, // Link trouble/Link restored (partition)
    {373, ""}, // Power trouble/Power restored (partition)
    {374, ""}, // Radio jamming/Radio restored (equipment)
    {375, ""}, // Tamper/Tamper restored (equipment)
    {376, ""}, // Interface trouble/Trouble restored (equipment)
    {377, ""}, // Line trouble/Line restored (equipment)
    {378, ""}, // Power trouble/Power restored (equipment)
    {382, ""}, // Event category
    {383, ""}, // Tone sequence
    {384, ""}, // Relay 1 on
    {385, ""}, // Relay 1 off
    {386, ""}, // Relay 2 on
    {387, ""}, // Relay 2 off
    {388, ""}, // Relay 3 on
    {389, ""}, // Relay 3 off
    {390, ""}, // Flood
    {391, ""}, // Gas leak
    {392, ""}, // Periodic test
    {393, ""}, // Keypad tamper
    {394, ""}, // Urgent
    {395, ""}, // TM key:
    {396, ""}, // TM key no. 
    {397, ""}, // Code no. 
    {398, ""}, // Code:
    {399, ""}, // Monday
    {400, ""}, // Tuesday
    {401, ""}, // Wednesday
    {402, ""}, // Thursday
    {403, ""}, // Friday
    {404, ""}, // Saturday
    {405, ""}, // Sunday
    {406, ""}, // On
    {407, ""}, // Arm
    {408, ""}, // Disarm
    {409, ""}, // Owner
    {410, ""}, // Partition
    {411, ""}, // Schedule
    {412, ""}, // Only digits and the letters B-F are allowed.
    {413, ""}, // Delayed disarming
    {414, ""}, // Delayed arming
    {415, ""}, // Tick the items you need.
    {416, "d"}, // Reading the settings of receiver %d... [number]
    {417, "d"}, // Writing the settings of receiver %d... [number]
    {418, "d"}, // Registering transmitter %d... [number]
    {419, "d"}, // Registering receiver %d... [number]
    {420, "d"}, // Deleting receiver %d... [number]
    {421, ""}, // Deleting all receivers...
    {422, "d"}, // Deleting all transmitters of receiver %d... [number]
    {423, "d"}, // Deleting transmitter %d... [number]
    {424, "d"}, // Testing transmitter %d. Trigger the detector... [number]
    {425, ""}, // Checking the MRO mode...
    {426, ""}, // Switching the MRO mode off...
    {427, ""}, // Switching the MRO mode on...
    {428, "d"}, // The settings of receiver %d have been written. [number]
    {429, "d"}, // The settings of receiver %d could not be written. [number]
    {430, "d"}, // The settings of receiver %d could not be read. [number]
    {431, "d"}, // Transmitter %d has been registered. [number]
    {432, ""}, // The transmitter has not been registered.
    {433, ""}, // The device did not answer in time.
    {434, ""}, // Transmitter registration failed.
    {435, ""}, // No free channel: all four receivers are registered.
    {436, "d"}, // Receiver %d has been registered. [number]
    {437, "d"}, // Receiver %d has not been registered. [number]
    {438, ""}, // Receiver registration failed.
    {439, ""}, // Receiver registration could not be started.
    {440, "d"}, // Receiver %d has been deleted. [number]
    {441, "d"}, // Receiver %d has not been deleted. [number]
    {442, "d"}, // Deleting receiver %d failed. [number]
    {443, ""}, // Receiver deletion could not be started.
    {444, ""}, // All receivers have been deleted.
    {445, ""}, // The receivers have not been deleted.
    {446, ""}, // Deleting the receivers failed.
    {447, "d"}, // All transmitters of receiver %d have been deleted. [number]
    {448, ""}, // The transmitters have not been deleted.
    {449, ""}, // Deleting the transmitters failed.
    {450, ""}, // Transmitter deletion could not be started.
    {451, "d"}, // Transmitter %d has been deleted. [number]
    {452, "d"}, // Transmitter %d has not been deleted. [number]
    {453, "d"}, // Deleting transmitter %d failed. [number]
    {454, "d"}, // Transmitter %d passed the test. [number]
    {455, "d"}, // Transmitter %d did not answer the test. [number]
    {456, "d"}, // Testing transmitter %d failed. [number]
    {457, ""}, // The transmitter test could not be started.
    {458, ""}, // The MRO mode is on. Switch it off?
    {459, ""}, // The MRO mode has been switched off.
    {460, ""}, // The MRO mode could not be switched off.
    {461, ""}, // The MRO mode is off. Switch it on?
    {462, ""}, // The MRO mode has been switched on.
    {463, ""}, // The MRO mode could not be switched on.
    {464, ""}, // The repeater does not answer.
    {465, ""}, // Sarvo-305-ZK M7
    {466, "dd"}, // Copy the settings of partition %d to partition %d? [source, target partition]
    {467, ""}, // Registering the key fob as a TM key. Press a button of the key fob...
    {468, ""}, // Key fob registration could not be started.
    {469, "d"}, // The key fob has been registered as TM key %d. [key number]
    {470, ""}, // The key fob has not been registered.
    {471, ""}, // Key fob registration failed.
    {472, ""}, // The radio network tables could not be read from the device.
    {473, ""}, // Not registered
    {474, ""}, // Registered
    {475, "d"}, // This key fob is already registered as TM key %d. [key number]
    {476, ""}, // There is no free place for a TM key.
    {477, "s"}, // The following TM keys were bound to transmitters and have been remo... [list of removed keys]
    {478, ""}, // Sarvo-307-ZK M
    {479, ""}, // Wired zone open circuit restored
    {480, ""}, // Wired zone short circuit restored
    {481, ""}, // Charger trouble
    {482, ""}, // Charger restored
    {483, ""}, // Communication line trouble
    {484, ""}, // Communication line restored
    {485, ""}, // Manual test
    {486, ""}, // Transmitter test
    {487, ""}, // Event log cleared
    {488, ""}, // Date/time changed
    {489, ""}, // Engineer logged in
    {490, ""}, // Engineer logged out
    {491, ""}, // Settings changed
    {492, ""}, // Firmware updated
    {493, ""}, // Event log overflow
    {494, ""}, // Alarms
    {495, ""}, // Tamper and wired zones
    {496, ""}, // Technological alarms
    {497, ""}, // Troubles
    {498, ""}, // Radio devices
    {499, ""}, // Arming and disarming
    {500, ""}, // Test reports
    {501, ""}, // Service events
    {502, ""}, // Duress alarm
    {503, ""}, // The recipient's event categories differ from those of the group's f...
    {504, ""}, // The recipient's partitions differ from those of the group's first r...
    {505, ""}, // The keypad cannot be assigned to a fire partition.
    {506, ""}, // Speech and Contact ID/SIA recipients reporting service events canno...
    {507, ""}, // Keypad
    {508, ""}, // Receiver 
    {509, ""}, // , extended
    {510, ""}, // Repeater 
};

} // namespace

std::span<const MessageSignature> MessageSignatures() { return Signatures; }

} // namespace Mui
