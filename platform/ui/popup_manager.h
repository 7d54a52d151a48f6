#pragma once
// Shows pop-up windows by id ("nointernet", "notenoughcoins", ...), with an optional notification when
// the window closes. The windows are the PopupWindow components under the manager's object (found when
// it wakes, active or not) and any registered later. The latest manager made is the Instance.
#include "platform/core/component.h"
#include "platform/core/instance.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zb {

class PopupWindow;
class Object;

class PopupManager : public Component, public LatestInstanceReplaces<PopupManager> {
public:
    void registerWindow(PopupWindow& window);
    void unregisterWindow(PopupWindow& window);
    PopupWindow* find(std::string_view id) const;

    // False (and one error line) for an unknown id.
    bool show(std::string_view id, std::function<void()> onClosed = {});
    // Makes a window from a template under the manager, shows it and removes it again once closed.
    PopupWindow* showTemplate(const Object& windowTemplate, std::function<void()> onClosed = {});
    void close(std::string_view id);
    void closeAll();
    bool isShowing(std::string_view id) const;
    // The window shown last that is still open.
    PopupWindow* top() const;

protected:
    void awake() override;
    void onDestroy() override;

private:
    friend class PopupWindow;
    void windowClosed(PopupWindow& window);
    std::vector<PopupWindow*> windows_;
    std::vector<PopupWindow*> open_;
    std::vector<PopupWindow*> fromTemplates_;
};

} // namespace zb
