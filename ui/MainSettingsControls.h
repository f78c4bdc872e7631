#pragma once
// Between the settings window's controls and its settings: the window only wires widgets, and
// what the settings mean lives in MainSettings.

#include "ui/MainSettings.h"

namespace quillon {

class TMainform;

// The settings as the controls hold them. A remembered face that is not installed selects no
// font in the list, and is still the face the settings use.
MainSettings ReadControls(const TMainform& form);
// Puts every setting into its control, the enabled states the interlocks give included. Setting a
// check mark here runs no click handler: the settings already hold what the interlocks make of it.
void ShowInControls(const MainSettings& settings, TMainform& form);
// Only the check marks and the enabled states, as after a click on a check box.
void ShowChecks(const MainSettings& settings, TMainform& form);

StoredTexts ReadStores(const TMainform& form);
void WriteStores(const StoredTexts& stored, TMainform& form);

}  // namespace quillon
