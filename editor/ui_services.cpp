#include "editor/ui_services.h"

#include <cstdio>

void NullUiServices::message(const std::string& text, const std::string& title) {
  std::printf("%s: %s\n", title.c_str(), text.c_str());
}

namespace {
NullUiServices null_ui_services;
}

UiServices* ui_services = &null_ui_services;
