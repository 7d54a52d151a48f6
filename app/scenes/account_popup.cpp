/*
 * Builds the lobby's account window piece by piece and gives one UIAccountPopUp pointers to the
 * parts it has to reach later. The buttons call back into that component, or into the PopupWindow
 * beside it, by reference, so those two must live as long as the buttons do. Showing and editing
 * the name are two panels in the same place, of which only the first starts active. The window
 * itself is switched off as the last step.
 */
#include "app/scenes/account_popup.h"

#include "app/scenes/menu_kit.h"
#include "menus/ui_account_popup.h"
#include "platform/core/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/fader.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/modal_window.h"
#include "platform/ui/popup_window.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_factory.h"
#include "platform/ui/ui_text.h"

namespace zb::app {
namespace kit = menu_kit;

void buildAccountPopup(Object& layer) {
    // Comes first because the pop-up needs its description text, which starts empty. It hangs
    // under the layer rather than inside the account card, so switching the card off does not
    // switch it off too.
    ModalWindow& renameError = kit::messageWindow(layer, "renameerror", "Name not changed", "", "OK");
    Object& b = kit::dialogCard(layer, "account", {600, 430}, "MY ACCOUNT");
    // dialogCard returns the inner box; its parent is the whole window. The components go on the
    // parent, which is also what gets switched off at the end.
    Object& o = *b.parent();
    auto& popup = o.addComponent<UIAccountPopUp>();
    popup.ErrorText = renameError.descriptionTextComponent();

    Object& namePanel = ui::child(b, "UserNamePanel");
    RectTransform::of(namePanel).place({0.5f, 1}, {0, -110}, {540, 60});
    popup.NicknameLabel =
        &kit::label(namePanel, "Nickname", "", 30, {0.5f, 0.5f}, {-60, 0}, {380, 50}, kit::kText, true);
    kit::button(
        namePanel, "Edit", "EDIT", {0.5f, 0.5f}, {200, 0}, {120, 50}, kit::kBlue,
        [&popup] { popup.ShowEditName(); }, 22);
    popup.UserNamePanel = &namePanel;

    // Has the same place and size as UserNamePanel, so the two must not be active together; this
    // one starts hidden.
    Object& editPanel = ui::child(b, "EditNamePanel");
    RectTransform::of(editPanel).place({0.5f, 1}, {0, -110}, {540, 60});
    InputField& input = ui::inputField(editPanel, "EditInput", "New name");
    RectTransform::of(input.object()).place({0.5f, 0.5f}, {-70, 0}, {360, 52});
    input.setCharacterLimit(25);
    popup.EditInput = &input;
    kit::button(
        editPanel, "Save", "SAVE", {0.5f, 0.5f}, {200, 0}, {120, 50}, kit::kGreen,
        [&popup] { popup.UpdateNickname(); }, 22);
    popup.EditNamePanel = &editPanel;
    editPanel.setActive(false);

    kit::label(b, "IdCaption", "Player ID", 20, {0.5f, 1}, {-150, -196}, {200, 30}, kit::kDim);
    popup.PlayfabIDLabel = &kit::label(b, "PlayfabID", "", 22, {0.5f, 1}, {90, -196}, {320, 30}, kit::kText);
    kit::label(b, "RankCaption", "Rank", 20, {0.5f, 1}, {-150, -238}, {200, 30}, kit::kDim);
    popup.RankLable = &kit::label(b, "Rank", "#0", 26, {0.5f, 1}, {90, -238}, {320, 34}, kit::kGold, true);

    kit::button(b, "Logout", "LOG OUT", {0.5f, 0}, {-140, 110}, {230, 60}, kit::kBlue,
                [&popup] { popup.OnLogout(); });
    kit::button(b, "Leave", "LEAVE GAME", {0.5f, 0}, {140, 110}, {230, 60}, kit::kRed,
                [&popup] { popup.LeaveGame(); });
    auto& window = o.addComponent<PopupWindow>();
    // The id is the name by which the pop-up is known; it has to stay "account" for code that
    // opens it by id.
    window.setId("account");
    kit::button(b, "Close", "CLOSE", {0.5f, 0}, {0, 34}, {200, 56}, kit::kQuiet,
                [&window] { window.close(); });
    // Stretched over the whole card and switched on through loadingObj; it starts hidden.
    Image& waiting = ui::panel(b, "Loading", Color(0, 0, 0, 0.6f), 20);
    RectTransform::of(waiting.object()).stretch();
    Image& ring = ui::image(waiting.object(), "Ring", kit::picture("UI/ring"));
    RectTransform::of(ring.object()).place({0.5f, 0.5f}, {0, 0}, {90, 90});
    ring.setType(ImageType::Filled);
    // The open 30 % of the ring is what makes its turning visible.
    ring.setFillAmount(0.7f);
    ring.setColor(kit::kGold);
    ring.object().addComponent<kit::Spinner>();
    waiting.object().setActive(false);
    popup.loadingObj = &waiting.object();
    o.setActive(false);
}

} // namespace zb::app
