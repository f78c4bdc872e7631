/*
 * Resolves a copy by asking the source after the target: Assign calls the source's AssignTo, whose
 * default raises the error on the target, so ClassName there names the target.
 */
#include "platform/core/Object.h"

#include "platform/core/Errors.h"
#include "platform/core/CoreMessages.h"

namespace quillon {

void Persistent::Assign(const Persistent& source) { source.AssignTo(*this); }

void Persistent::AssignTo(Persistent& target) const { target.AssignError(this); }

void Persistent::AssignError(const Persistent* source) const {
    const std::string sourceName = source ? source->ClassName() : "nil";
    throw ConvertError(platmsg::CannotAssign(sourceName, ClassName()));
}

}  // namespace quillon
