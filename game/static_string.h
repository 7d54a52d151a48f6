#pragma once
// Text constants shared by several parts of the game. The foul messages are compared by value to pick
// the foul picture, so each of them is unique.
#include <string>

struct StaticString {
    // Foul messages.
    static inline const std::string faultCueBallDidntStrike = "DIDN'T HIT BALL";
    static inline const std::string potedCueBall = "CUE DROP";
    static inline const std::string potedJokerBall = "You poted Joker ball";
    static inline const std::string invalidStrike = "Invalid Strike";
    static inline const std::string invalidShotNoBandContact = "NO CONTACT";
    static inline const std::string noLicsense = "NO JOKER";
    static inline const std::string noJkPoted = "JOKER FAIL";
    static inline const std::string wrongNumber = "WRONG NUMBER";
    static inline const std::string runOutOfTime = "ran out of time";
    static inline const std::string waitingForOpponent = "Waiting for your opponent";
    static inline const std::string waitingForOpponentReconnect = "Waiting for opponent...";

    // Name of the storage bucket holding the start-up configuration object. It is a deployment setting
    // (key "aws_s3_bucket_name"), so it is read from the settings rather than built in.
    static std::string AWS_S3_BucketName();
    static inline const std::string kBucketNameSetting = "aws_s3_bucket_name";

    // Preference key of a cached coin balance that the menu sends to the back-end at its start.
    static inline const std::string MyCoinCache = "my_coin_cache";
    static inline const std::string PriceCoinCache = "price_coin_cache";

    // Carrier-billing request fields.
    static inline const std::string Telcom_Apitype = "Direct";
    static inline const std::string Telcom_AppId = "2783";
    static inline const std::string Telcom_Currency = "MMK";
};
