/*
 * Starts a coroutine on enable that rewrites the text as one, two, three, then no dots,
 * space-padded to three characters.
 */
#include "app/scenes/waiting_dots.h"

#include "platform/ui/ui_text.h"

void WaitingDots::onEnable() {
    startRoutine(cycle(), "cycle");
}

zb::Routine WaitingDots::cycle() {
    for (int n = 1;; n = (n + 1) % 4) {
        if (dots)
            dots->setText(std::string(std::size_t(n), '.') + std::string(std::size_t(3 - n), ' '));
        co_await zb::realSeconds(stepSeconds);
    }
}
