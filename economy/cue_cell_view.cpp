/*
 * Shows one cue in a list cell and makes its button either use or buy that cue. SetData copies the
 * cue and refreshes texts, pictures, lamps and button, so a reused cell takes on the new cue; mine
 * then decides what the next press does. A press goes to cue_store_backend first and to
 * cueBUYclicked after it.
 */
#include "economy/cue_cell_view.h"

#include "economy/cue_store_backend.h"
#include "game/game_manager.h"
#include "platform/core/clone_map.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_text.h"

void CueCellView::awake() {
    if (CueBuyButton && !listening_) {
        keepConnected(CueBuyButton->onClick().connect([this] { CueBuyButton_OnClick(); }));
        listening_ = true;
    }
}

void CueCellView::onCloned(const zb::CloneMap& map) {
    cueBuyText = map.remap(cueBuyText);
    cueName = map.remap(cueName);
    priceText = map.remap(priceText);
    cueImage = map.remap(cueImage);
    priceImage = map.remap(priceImage);
    CueBuyButton = map.remap(CueBuyButton);
    for (auto* lamps : {&ForceIndicators, &AimIndicators, &TimeIndicators})
        for (auto*& lamp : *lamps)
            lamp = map.remap(lamp);
    // A flag copied from the original would stop awake from connecting the clone's own button.
    listening_ = false;
}

std::string CueCellView::buttonText() const {
    return cueBuyText ? cueBuyText->text() : std::string();
}

void CueCellView::setButton(zb::Color color, const std::string& text) {
    if (CueBuyButton && CueBuyButton->targetGraphic())
        CueBuyButton->targetGraphic()->setColor(color);
    if (cueBuyText)
        cueBuyText->setText(text);
}

void CueCellView::SetData(const CueData& data) {
    _data = data;
    if (priceText)
        priceText->setText(std::to_string(data.Price));
    if (cueName)
        cueName->setText(data.Name);
    if (cueImage)
        cueImage->setPicture(data.CueSprite);
    // Any payment kind other than Cash shows the coin picture.
    if (priceImage)
        priceImage->setPicture(data.Pay == std::int32_t(CuePay::Cash) ? cashSprite : coinSprite);
    if (data.Own) {
        mine = true;
        // Read from qIndex at this moment; the caption does not follow later changes until SetData
        // runs again.
        setButton(kOwnedButton, GameManager::Instance().qIndex == data.Index ? "Used" : "Use");
    } else {
        mine = false;
        setButton(kBuyButton, "BUY");
    }
    if (CueBuyButton)
        CueBuyButton->setInteractable(bool(cueBUYclicked));
    LightStatus();
}

void CueCellView::LightStatus() {
    auto light = [](std::vector<zb::Image*>& lamps, std::int32_t on) {
        // Lights the first lamps: a value of 3 lights indexes 0 to 2. Zero or less lights none,
        // and a value above the lamp count lights them all.
        for (std::size_t i = 0; i < lamps.size(); ++i)
            if (lamps[i])
                lamps[i]->setColor(std::int32_t(i) < on ? kLampOn : kLampOff);
    };
    light(ForceIndicators, _data.Force);
    light(AimIndicators, _data.Aim);
    light(TimeIndicators, _data.Time);
}

void CueCellView::CueBuyButton_OnClick() {
    // Without a callback the press does nothing, not even a purchase.
    if (!cueBUYclicked)
        return;
    auto& g = GameManager::Instance();
    if (mine) {
        cue_store_backend::use(_data);
        _data.Own = true;
        if (cueBuyText)
            cueBuyText->setText("Used");
    } else if (_data.Pay == std::int32_t(CuePay::Coins) || _data.Pay == std::int32_t(CuePay::Cash)) {
        bool cash = _data.Pay == std::int32_t(CuePay::Cash);
        std::int32_t balance = cash ? g.MyCashs : g.MyCoins;
        // A balance equal to the price is enough. When it falls short, the popup replaces both the
        // purchase and the callback.
        if (balance < _data.Price) {
            cue_store_backend::showPopup(cash ? "notenoughcash" : "notenoughcoins");
            return;
        }
        // Shown at once; a refused purchase rebuilds the lists from the back-end's state.
        cue_store_backend::buy(_data);
        setButton(kOwnedButton, "Use");
        // The next press on this cell now uses the cue instead of buying it again.
        mine = true;
    } else {
        return;
    }
    cueBUYclicked(*this);
}
