#pragma once
// Where the cue store sends a purchase or a switch: the player profile's forwards when the scene has a
// profile, else the account component itself.
#include "economy/cue_data.h"

namespace cue_store_backend {

void buy(const CueData& cue);
void use(const CueData& cue);
// Shows a pop-up by id through the scene's pop-up manager (one error line when there is none).
void showPopup(const char* id);

} // namespace cue_store_backend
