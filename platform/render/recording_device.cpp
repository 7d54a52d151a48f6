/*
 * Searches the texts recorded since beginFrame; an empty `part` matches any recorded text.
 */
#include "platform/render/recording_device.h"

namespace zb {

bool RecordingDevice::showsText(const std::string& part) const {
    for (const auto& t : texts_)
        if (t.text.find(part) != std::string::npos)
            return true;
    return false;
}

} // namespace zb
