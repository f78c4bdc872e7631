/*
 * The default Assign asks the source to copy itself through AssignTo, whose own default throws a
 * ConvertError naming both classes, "nil" for a null source.
 */
#include "platform/Object.h"

#include "platform/Errors.h"

namespace quillon {

void Persistent::Assign(const Persistent& source) { source.AssignTo(*this); }

void Persistent::AssignTo(Persistent& target) const { target.AssignError(this); }

void Persistent::AssignError(const Persistent* source) const {
    const std::string sourceName = source ? source->ClassName() : "nil";
    throw ConvertError("Cannot assign a " + sourceName + " to a " + ClassName());
}

}  // namespace quillon
