#pragma once
// The signed storage request of the e-mail start-up (signature version 2): its date text, the string to
// sign, the signature and the bucket's virtual-hosted address.
#include <ctime>
#include <string>

namespace zb::online {

// "Fri, 18 Dec 2026 01:05:21 GMT": English day and month abbreviations, UTC.
std::string storageDateText(std::time_t utc);
// "GET\n\n\n\nx-amz-date:" + date + "\n/" + bucket + "/" + filename.
std::string storageStringToSign(const std::string& date, const std::string& bucket,
                                const std::string& filename);
// Base64 of HMAC-SHA1 keyed with the secret over the string to sign.
std::string storageSignature(const std::string& secret, const std::string& stringToSign);
// The bucket's base address: the bucket name as the first label of the service's host, ending in "/"
// ("http://localhost:9000" and "cfg" give "http://cfg.localhost:9000/").
std::string virtualHostedBase(const std::string& serviceAddress, const std::string& bucket);

} // namespace zb::online
