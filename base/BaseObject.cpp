/*
 * Resets the shared status on each construction and ends the Done chain, deleting on request.
 */
#include "BaseObject.hpp"

ErrorCode ConstructionStatus = 0;

BaseObject::BaseObject() noexcept { ConstructionStatus = 0; }

BaseObject::~BaseObject() = default;

void BaseObject::Done(bool dispose) noexcept {
  if (dispose) delete this;
}
