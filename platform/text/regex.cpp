/*
 * Compiles a PCRE2 pattern once in the constructor and runs it through run(), which search() and
 * fullMatch() call with different anchoring. A failed compile leaves impl_ null and error_ filled,
 * and run() answers false for that state.
 */
#include "platform/text/regex.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

namespace zb {

struct Regex::Impl {
    pcre2_code* code = nullptr;
    pcre2_match_context* context = nullptr;
    ~Impl() {
        pcre2_match_context_free(context);
        pcre2_code_free(code);
    }
};

Regex::Regex(std::string_view pattern, RegexOptions options) {
    std::uint32_t flags = 0;
    if (options.utf)
        flags |= PCRE2_UTF;
    if (options.ucp)
        flags |= PCRE2_UCP;
    if (options.caseless)
        flags |= PCRE2_CASELESS;
    int errorCode = 0;
    PCRE2_SIZE errorOffset = 0;
    // The length is passed explicitly, so the view needs no terminating zero.
    pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), flags,
                                     &errorCode, &errorOffset, nullptr);
    if (!code) {
        PCRE2_UCHAR message[256];
        pcre2_get_error_message(errorCode, message, sizeof message);
        error_ =
            std::string(reinterpret_cast<const char*>(message)) + " at offset " + std::to_string(errorOffset);
        return;
    }
    impl_ = std::make_unique<Impl>();
    impl_->code = code;
    impl_->context = pcre2_match_context_create(nullptr);
    pcre2_set_match_limit(impl_->context, options.matchLimit);
}

// Defaulted here, where Impl is complete, because unique_ptr needs the full type to delete it.
Regex::~Regex() = default;
Regex::Regex(Regex&&) noexcept = default;
Regex& Regex::operator=(Regex&&) noexcept = default;

bool Regex::run(std::string_view text, bool whole) const {
    if (!impl_)
        return false;
    // Created per call, so a const match leaves no results behind in the object.
    pcre2_match_data* data = pcre2_match_data_create_from_pattern(impl_->code, nullptr);
    // Both flags make the match span the subject: a|ab on "ab" fails to end after the first
    // branch, backtracks and succeeds with the second.
    std::uint32_t flags = whole ? (PCRE2_ANCHORED | PCRE2_ENDANCHORED) : 0;
    int rc = pcre2_match(impl_->code, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), 0, flags, data,
                         impl_->context);
    pcre2_match_data_free(data);
    // Negative results other than "no match" are errors (bad UTF-8, work limit): no match either way.
    return rc >= 0;
}

bool Regex::search(std::string_view text) const {
    return run(text, false);
}

bool Regex::fullMatch(std::string_view text) const {
    return run(text, true);
}

} // namespace zb
