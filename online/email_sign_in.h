#pragma once
// What the e-mail start-up hands over to once the device is online: the e-mail sign-in screen's start
// (its stored account, else its screens). The sign-in screens implement it on the object the start-up
// names.
class EmailSignIn {
public:
    virtual ~EmailSignIn() = default;
    virtual void InitSession() = 0;
};
