#include "console/reason.hpp"

// DOS has one screen, and its lines are the program's messages alone.
void tell_reason(const char*, ...) { }  // NOLINT(cert-dcl50-cpp)
