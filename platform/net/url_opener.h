#pragma once
// Opens a web address in the desktop's browser: the opener program (the setting "url_opener", default
// xdg-open) is started directly with the address as its one argument, never through a shell. Only http
// and https addresses are opened.
#include <string>

namespace zb {

bool openUrl(const std::string& url, std::string* error = nullptr);

} // namespace zb
