#pragma once
// Lets a notification that may arrive after its component has gone (a sound that ends after a scene
// change) find out: the component keeps the token, the notification keeps `watch()` and checks `gone`.
#include <memory>

class AliveToken {
public:
    using Watch = std::weak_ptr<const int>;
    Watch watch() const { return token_; }
    static bool gone(const Watch& w) { return w.expired(); }

private:
    std::shared_ptr<const int> token_ = std::make_shared<const int>(0);
};
