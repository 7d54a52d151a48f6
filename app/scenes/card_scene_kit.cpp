/*
 * Builds the joker template, the dealer and the card manager, and fills the manager in from the
 * caller's rows, speeds and card size. The manager keeps the addresses of the joker and of the
 * caller's middle pack, so both must live as long as it uses them. It is returned by reference
 * together with the dealer and the joker, for the scene to finish setting up.
 */
#include "app/scenes/card_scene_kit.h"

#include "app/art/art_paths.h"
#include "app/art/card_art.h"
#include "game/card_dealer.h"
#include "game/cards_manager.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/render/resources.h"
#include "platform/render/sprite_renderer.h"

namespace zb::app {

CardPieces buildCardPieces(Engine& engine, const CardRows& rows, SpriteRenderer& middlePack, Vec2 cardSize,
                           float dealMoveSpeed, float flipTime) {
    auto& joker = engine.createObject("JokerCard");
    joker.setTemplate(true);
    // Child 0 is the face with order 30 and child 1 the back with order 31, so the back covers the
    // face. The child order matters too: the cards demo hides child 1 to turn the joker up.
    for (int i = 0; i < 2; ++i) {
        auto& side = engine.createObject(i == 0 ? "JokerFace" : "JokerBack", &joker);
        auto& sprite = side.addComponent<SpriteRenderer>();
        sprite.setSize(cardSize);
        sprite.setSortingOrder(30 + i);
    }

    auto& dealer = engine.createObject("CardDealer").addComponent<CardDealer>();

    auto& cards = engine.createObject("CardsManager").addComponent<CardsManager>();
    cards.SoloTemp = rows.soloHand;
    cards.SoloDropTemp = rows.soloDrop;
    cards.CardTemp1 = rows.leftHand;
    cards.CardTemp2 = rows.rightHand;
    cards.JokerTemp1 = rows.leftJoker;
    cards.JokerTemp2 = rows.rightJoker;
    cards.L_DropTemp = rows.leftDrop;
    cards.R_DropTemp = rows.rightDrop;
    cards.JokerCardTemplate = &joker;
    cards.JokerSprite = Resources::load(art::kJokerFacePath);
    cards.middleDeckSprite = &middlePack;
    // Both lists grow in step, so one back number picks a card back and the pack that matches it.
    for (int n = 0; n < art::kCardBackCount; ++n) {
        cards.CardBackSprites.push_back(Resources::load(art::cardBackPath(n)));
        cards.MiddleDeckSpirtes.push_back(Resources::load(art::middlePackPath(n)));
    }
    cards.dealmoveSpeed = dealMoveSpeed;
    cards.cardsFliptime = flipTime;
    cards.cardSize = cardSize;
    return {cards, dealer, joker};
}

} // namespace zb::app
