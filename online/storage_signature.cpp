/*
 * Supplies the pieces of a signed storage GET: the date text goes into the string to sign, which
 * the secret turns into a signature, while virtualHostedBase() gives the bucket's address.
 */
#include "online/storage_signature.h"

#include "platform/net/signing.h"

#include <cstdio>

namespace zb::online {

std::string storageDateText(std::time_t utc) {
    // Fixed English names keep the text independent of the locale.
    static const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::tm t{};
    ::gmtime_r(&utc, &t);
    char text[40];
    std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d GMT", kDays[t.tm_wday], t.tm_mday,
                  kMonths[t.tm_mon], t.tm_year + 1900, t.tm_hour, t.tm_min, t.tm_sec);
    return text;
}

std::string storageStringToSign(const std::string& date, const std::string& bucket,
                                const std::string& filename) {
    // The empty lines stand for the unused MD5, type and date fields; the date travels in
    // x-amz-date instead.
    return "GET\n\n\n\nx-amz-date:" + date + "\n/" + bucket + "/" + filename;
}

std::string storageSignature(const std::string& secret, const std::string& stringToSign) {
    return base64Encode(hmacSha1(secret, stringToSign));
}

std::string virtualHostedBase(const std::string& serviceAddress, const std::string& bucket) {
    std::string address = serviceAddress;
    while (!address.empty() && address.back() == '/')
        address.pop_back();
    auto scheme = address.find("://");
    // Without a scheme the host starts at 0: "localhost:9000" and "cfg" give
    // "cfg.localhost:9000/".
    std::size_t hostStart = scheme == std::string::npos ? 0 : scheme + 3;
    return address.substr(0, hostStart) + bucket + "." + address.substr(hostStart) + "/";
}

} // namespace zb::online
