#pragma once
#include <functional>

// The general error report. Every event handler runs its body in here: an
// error that no guard caught is shown in an error box with its own message,
// the handler is abandoned at that point, and the program goes on.
// Returns true when the body ran to its end.
bool Guarded(const std::function<void()>& body);
