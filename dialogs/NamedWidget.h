#pragma once
// A control created with its name, by which its handlers and the tests find it.
#include <QLatin1String>
#include <utility>

template <class TWidget, class... TArgs>
TWidget* NewNamed(const char* name, TArgs&&... args) {
  auto* widget = new TWidget(std::forward<TArgs>(args)...);
  widget->setObjectName(QLatin1String(name));
  return widget;
}
