/*
 * Looks the bucket name up in the shared settings at call time.
 */
#include "game/static_string.h"

#include "platform/core/settings.h"

std::string StaticString::AWS_S3_BucketName() {
    return zb::Settings::shared().get(kBucketNameSetting, "zembro-startup");
}
