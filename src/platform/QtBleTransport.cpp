/*
 * Builds a new central on each call, owned by the caller.
 */
#include "platform/QtBleTransport.h"

#include "platform/QtBleCentral.h"

std::unique_ptr<BleCentral> QtBleTransport::createCentral() { return std::make_unique<QtBleCentral>(); }
