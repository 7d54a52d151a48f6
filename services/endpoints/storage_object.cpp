/*
 * Answers a storage request in steps, each of which can end it with an XML error: find the bucket
 * and object, check the date, check the signature, then compare the object name. The signature is
 * recomputed from the request and the configured secret. Only a request that passes every step
 * gets the JSON document.
 */
#include "services/endpoints/storage_object.h"

#include "services/endpoints/outside_crypto.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <nlohmann/json.hpp>

namespace zb::services {
namespace {

void refuse(http::Response& res, int status, const std::string& code, const std::string& message) {
    res.status = status;
    res.contentType = "application/xml";
    res.body = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Error><Code>" + code + "</Code><Message>" +
               message + "</Message></Error>";
}

std::string lowerHostName(std::string host) {
    // Cuts the port, so "Zembro-Config.localhost:8080" becomes "zembro-config.localhost". A
    // bracketed IPv6 address is left whole, since its last colon may belong to the address.
    if (auto colon = host.rfind(':'); colon != std::string::npos && host.find(']') == std::string::npos)
        host.resize(colon);
    for (auto& c : host)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return host;
}

} // namespace

std::optional<std::int64_t> parseHttpDate(const std::string& text) {
    static const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    char day[4] = {}, month[4] = {}, zone[4] = {};
    int dd = 0, yyyy = 0, hh = 0, mm = 0, ss = 0, used = 0;
    // The widths keep each word within its four-byte buffer. %n adds nothing to the count of 8 but
    // records where reading stopped, so trailing text is refused. The weekday only has to be three
    // letters; it is not compared with the date.
    if (std::sscanf(text.c_str(), "%3[A-Za-z], %2d %3[A-Za-z] %4d %2d:%2d:%2d %3s%n", day, &dd, month, &yyyy,
                    &hh, &mm, &ss, zone, &used) != 8 ||
        std::size_t(used) != text.size() || std::strlen(day) != 3 || std::strcmp(zone, "GMT") != 0)
        return std::nullopt;
    int monthIndex = -1;
    for (int i = 0; i < 12; ++i)
        if (std::strcmp(month, kMonths[i]) == 0)
            monthIndex = i;
    // Second 60 is let through for leap seconds.
    if (monthIndex < 0 || dd < 1 || dd > 31 || hh > 23 || mm > 59 || ss > 60)
        return std::nullopt;
    std::tm t{};
    t.tm_year = yyyy - 1900;
    t.tm_mon = monthIndex;
    t.tm_mday = dd;
    t.tm_hour = hh;
    t.tm_min = mm;
    t.tm_sec = ss;
    // timegm reads the fields as UTC, whatever the machine's time zone; mktime would shift them.
    return std::int64_t(::timegm(&t));
}

void answerStorageObject(const OutsideSettings& settings, const http::Request& req, http::Response& res) {
    // Which bucket and object: the first label of the host name, else the first part of the path.
    std::string host = lowerHostName(req.header("Host"));
    std::string bucket, object;
    const std::string& wanted = settings.storageBucket;
    // The dot must follow the bucket name directly, so "zembro-config2.localhost" does not match.
    // In this style the whole path after the first slash is the object.
    if (host.size() > wanted.size() && host.compare(0, wanted.size(), wanted) == 0 &&
        host[wanted.size()] == '.') {
        bucket = wanted;
        object = req.path.size() > 1 ? req.path.substr(1) : "";
    } else if (auto slash = req.path.find('/', 1); slash != std::string::npos) {
        // For "/zembro-config/cfg.json" the second slash is at 14: 13 characters from 1 give the
        // bucket, and the rest from 15 the object.
        bucket = req.path.substr(1, slash - 1);
        object = req.path.substr(slash + 1);
    } else {
        bucket = req.path.size() > 1 ? req.path.substr(1) : "";
    }
    if (bucket != wanted)
        return refuse(res, 404, "NoSuchBucket", "The specified bucket does not exist");

    // Exactly one of each, so there is no doubt which value was signed.
    if (req.headerCount("Authorization") != 1 || req.headerCount("x-amz-date") != 1)
        return refuse(res, 403, "AccessDenied", "A signed request with one x-amz-date is required");
    std::string date = req.header("x-amz-date");
    auto when = parseHttpDate(date);
    if (!when)
        return refuse(res, 403, "AccessDenied", "The x-amz-date header is not a valid date");
    std::int64_t now = settings.unixNow ? settings.unixNow() : std::int64_t(std::time(nullptr));
    if (*when < now - settings.allowedClockSkewSeconds || *when > now + settings.allowedClockSkewSeconds)
        return refuse(res, 403, "RequestTimeTooSkewed",
                      "The difference between the request time and the current time is too large");

    std::string authorization = req.header("Authorization");
    // Base64 has no colon, so the last one ends the id. In "AWS id:sig" it is at 6, giving "id"
    // and "sig".
    auto colon = authorization.rfind(':');
    if (authorization.rfind("AWS ", 0) != 0 || colon == std::string::npos || colon < 4)
        return refuse(res, 403, "AccessDenied", "The Authorization header is not AWS <id>:<signature>");
    std::string accessId = authorization.substr(4, colon - 4);
    std::string signature = authorization.substr(colon + 1);
    // With no secret configured, a signature made with an empty key would match, so the request
    // ends here.
    if (settings.storageSecret.empty() || !outside::sameText(accessId, settings.storageAccessId))
        return refuse(res, 403, "InvalidAccessKeyId", "The access key Id does not exist in our records");
    // The date goes in exactly as received, since the client signed that text and not the parsed
    // time.
    std::string stringToSign = req.method + "\n" + req.header("Content-MD5") + "\n" +
                               req.header("Content-Type") + "\n\nx-amz-date:" + date + "\n/" + bucket + "/" +
                               object;
    if (!outside::sameText(signature, outside::signatureV2(settings.storageSecret, stringToSign)))
        return refuse(res, 403, "SignatureDoesNotMatch",
                      "The request signature we calculated does not match the signature you provided");

    // Checked after the signature, so only a correctly signed request learns whether an object
    // exists.
    if (object != settings.storageObject)
        return refuse(res, 404, "NoSuchKey", "The specified key does not exist");
    res.status = 200;
    res.contentType = "application/json";
    res.body =
        nlohmann::json{{"version", settings.documentVersion}, {"status", settings.documentStatus}}.dump();
}

} // namespace zb::services
