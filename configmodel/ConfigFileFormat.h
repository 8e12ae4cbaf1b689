#pragma once

namespace SarvoMap {

// Configuration file formats, numbered as the file dialogs' types count them from 0.
// Saving: binary ".rcfg", text ".tcfg", XML ".xcfg". Opening: binary ".rcfg",
// text ".cfg1", legacy ".cfg"; an ".xcfg" file is recognised by its content.
enum class TConfigFileFormat {
  Binary = 0,
  Text = 1,
  Third = 2,
};

}  // namespace SarvoMap
