#pragma once
// Regular expressions (PCRE2 syntax). A pattern is compiled once; matching never throws. Any matching
// error, such as a pattern that backtracks past its work limit, counts as "no match", so a hostile
// input is refused quickly instead of stalling the caller.
#include <memory>
#include <string>
#include <string_view>

namespace zb {

struct RegexOptions {
    bool utf = true;              // the pattern and the subjects are UTF-8
    bool ucp = true;              // \w, \d and the classes follow Unicode properties, not ASCII only
    bool caseless = false;        // letters match in either case
    unsigned matchLimit = 100000; // backtracking work allowed per match
};

class Regex {
public:
    explicit Regex(std::string_view pattern, RegexOptions options = {});
    ~Regex();
    Regex(Regex&&) noexcept;
    Regex& operator=(Regex&&) noexcept;

    // False (with the compiler's message and offset in error()) when the pattern does not compile.
    bool valid() const { return bool(impl_); }
    const std::string& error() const { return error_; }

    // Does the pattern match somewhere in `text` (anchors in the pattern decide where)?
    [[nodiscard]] bool search(std::string_view text) const;
    // Does the pattern match the whole of `text`?
    [[nodiscard]] bool fullMatch(std::string_view text) const;

private:
    struct Impl;
    bool run(std::string_view text, bool whole) const;
    std::unique_ptr<Impl> impl_;
    std::string error_;
};

} // namespace zb
