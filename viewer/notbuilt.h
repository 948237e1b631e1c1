#pragma once

#include <stdexcept>

// Placeholder for an operation whose file is still being written.
[[noreturn]] inline void notBuilt(const char* what) { throw std::logic_error(what); }
