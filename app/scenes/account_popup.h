#pragma once
// The lobby's account pop-up window ("account"): name, account id, rank, rename, log out, leave.
namespace zb {
class Object;
}

namespace zb::app {

// Builds the window under the pop-up layer; it also adds the "renameerror" window it uses.
void buildAccountPopup(Object& popupLayer);

} // namespace zb::app
