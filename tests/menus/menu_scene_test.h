#pragma once
// What the lobby and main-menu tests share: the table scenes a menu loads (noted in scenesLoaded_), a
// client whose writes the local server refuses while `refuseWrites` is set, the matching screen, and a
// leaderboard row pool.
#include "menu_rig.h"
#include "menus/ai_process.h"
#include "menus/match_making.h"
#include "menus/ui_leaderboard_entry.h"
#include "online/reachability.h"
#include "online/user_data_writes.h"
#include "online_fixture.h"
#include "platform/ui/image.h"
#include "ui_anim/main_menu_animate.h"

namespace zb::test {

class MenuSceneTest : public OnlineTest {
protected:
    MatchMaking* matching = nullptr;
    std::unique_ptr<playfab::PlayFabClient> refusing;
    bool refuseWrites = false;

    void SetUp() override {
        OnlineTest::SetUp();
        for (const char* scene : {"3.Solo", "4.Online"})
            engine_->registerScene(scene,
                                   [this, scene](Engine&) { scenesLoaded_ += std::string(scene) + ";"; });
        refusing = otherClient(web_, backend_->baseAddress());
        online::UserDataWrites::shared().useClient(
            [this]() -> playfab::PlayFabClient& { return refuseWrites ? *refusing : *client_; });
    }
    void TearDown() override {
        reachability::setReachabilityCheck({});
        online::UserDataWrites::shared().reset();
        refusing.reset();
        OnlineTest::TearDown();
    }

    // The matching screen's components with its two fee labels; `matching` is its MatchMaking.
    MainMenuAnimate& matchingScreen() {
        Engine& e = *engine_;
        Object& m = e.createObject("Matching");
        auto& animate = m.addComponent<MainMenuAnimate>();
        matching = &m.addComponent<MatchMaking>();
        m.addComponent<AiProcess>();
        matching->MyCoinsText = &rigText(e, "MyCoins");
        matching->OppCoinsText = &rigText(e, "OppCoins");
        animate.SetMatchingScreen(matching);
        matching->MenuUI = &animate;
        return animate;
    }
};

// A row pool whose template has a name, a score and a badge; the badge pictures are 1, 2 and 3 pixels
// wide, so a row's badge tells its place.
inline PoolUILeaderboardEntry& rigRowPool(Engine& e, const std::string& name = "Pool") {
    Object& pool = e.createObject(name);
    auto& rows = pool.addComponent<PoolUILeaderboardEntry>();
    Object& row = e.createObject("Row");
    auto& entry = row.addComponent<UILeaderBoardEntry>();
    entry.leaderboardNameText = &rigText(e, "Name", &row);
    entry.leaderboardScoreText = &rigText(e, "Score", &row);
    entry.Badge = &e.createObject("Badge", &row).addComponent<Image>();
    entry.FisrtBadge = std::make_shared<Picture>(1, 1);
    entry.SecondBadge = std::make_shared<Picture>(2, 1);
    entry.ThirdBadge = std::make_shared<Picture>(3, 1);
    row.setTemplate(true);
    rows.opTemplate = &row;
    return rows;
}

} // namespace zb::test
