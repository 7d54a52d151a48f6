#pragma once
// The card model's pieces that every scene dealing cards makes the same way: the joker card template (its
// face under its back, so it lies face down), the card dealer, and the card manager on the scene's rows
// with the joker face, the middle pack and the card backs.
#include "platform/core/math.h"

namespace zb {
class Engine;
class Object;
class SpriteRenderer;
} // namespace zb
class CardDealer;
class CardsManager;

namespace zb::app {

// Where the card manager lays the cards out: each side's hand row and drop row, and each side's joker.
struct CardRows {
    Vec3 soloHand, soloDrop, leftHand, rightHand, leftJoker, rightJoker, leftDrop, rightDrop;
};

struct CardPieces {
    CardsManager& cards;
    CardDealer& dealer;
    Object& jokerTemplate;
};

// `cardSize`: the size of the cards dealt, the joker's included.
CardPieces buildCardPieces(Engine& engine, const CardRows& rows, SpriteRenderer& middlePack, Vec2 cardSize,
                           float dealMoveSpeed, float flipTime);

} // namespace zb::app
