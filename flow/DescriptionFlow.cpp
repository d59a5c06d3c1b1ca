#include "flow/DescriptionFlow.hpp"

int RunDescriptionFlow() noexcept { return 0; }
