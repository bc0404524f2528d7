// Opening a web page in the user's browser: the desktop's opener runs
// detached, without a shell; its result is not looked at.
#pragma once

#include <string>

// Starts the opener with `address`; false only when it could not be started.
bool openWebPage(const std::string& address);
