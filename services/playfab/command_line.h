#pragma once
// zembro-server's command line.
#include "services/playfab/server_settings.h"

#include <optional>
#include <string>
#include <vector>

namespace zb::services {

// The settings, or nothing with the reason in `error`. Reads the title-data file when one is named.
[[nodiscard]] std::optional<ServerSettings> parseCommandLine(const std::vector<std::string>& args,
                                                             std::string& error);
std::string usage();

} // namespace zb::services
