// The description flow's settings of its editors (flow/FlowSettings.hpp),
// for the unit tests of the layers below the flow that run an editor as the
// flow does: those tests include the flow's header only through the test
// support, so that a test of a lower layer names what it borrows from above.
#pragma once

#include "flow/FlowSettings.hpp"
