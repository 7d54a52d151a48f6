/*
 * Waits `seconds` after starting, then loads `nextScene`, logging an error if that fails.
 */
#include "match/scene_lead_in.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"

void SceneLeadIn::start() {
    invoke("LeadIn", seconds, [this] {
        if (!engine().loadScene(nextScene))
            zb::log::error("SceneLeadIn: there is no scene named " + nextScene);
    });
}
