#pragma once
// Showing the menus' pop-ups by id through the scene's pop-up manager, optionally with a message for
// pop-ups that are message windows.
#include <functional>
#include <string>

namespace menu_popups {

inline constexpr const char* kNoInternet = "nointernet";
inline constexpr const char* kNotEnoughCoins = "notenoughcoins";
inline constexpr const char* kRenameError = "renameerror";
// A refused entry fee (the game's own window: the player is told and stays in the menu).
inline constexpr const char* kEntryFailed = "entryfailed";

// False (and a log line) when the scene has no pop-up manager or no window of that id.
bool show(const std::string& id, std::function<void()> onClosed = {});
// The same for a message window, whose description becomes `message`.
bool showMessage(const std::string& id, const std::string& message, std::function<void()> onClosed = {});
bool isShowing(const std::string& id);

} // namespace menu_popups
