#include "online/sign_in_rules.h"

#include "platform/text/regex.h"

namespace sign_in_rules {
namespace {

// The address pattern. Its two conditions test a look-ahead ("(?(?=")" and "(?(?=\[)"); each domain
// label is matched atomically, which accepts exactly the same addresses but cannot backtrack through
// every way of splitting a long domain.
constexpr std::string_view kEmailPattern =
    R"re(^(?(?=")(".+?(?<!\\)"@)|(([0-9a-z]((\.(?!\.))|[-!#\$%&'\*\+/=\?\^`\{\}\|~\w])*)(?<=[0-9a-z])@)))re"
    R"re((?(?=\[)(\[(\d{1,3}\.){3}\d{1,3}\])|((?>[0-9a-z][-\w]*[0-9a-z]*\.)+[a-z0-9][\-a-z0-9]{0,22}[a-z0-9]))$)re";

const zb::Regex& emailPattern() {
    static const zb::Regex pattern(kEmailPattern, {.utf = true, .ucp = true, .caseless = false});
    return pattern;
}

} // namespace

bool emailAccepted(std::string_view address) {
    return !address.empty() && emailPattern().search(address);
}

bool passwordAccepted(std::string_view password) {
    bool digit = false, capital = false, small = false;
    std::size_t letters = 0; // code points, not bytes
    for (char c : password) {
        letters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        digit |= c >= '0' && c <= '9';
        capital |= c >= 'A' && c <= 'Z';
        small |= c >= 'a' && c <= 'z';
    }
    return letters >= 8 && digit && capital && small;
}

} // namespace sign_in_rules
