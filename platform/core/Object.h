#pragma once
// Roots of the object tree: every sender of a warning or progress report is an Object,
// and every class that can be copied from another by Assign is a Persistent.

#include <string>

namespace quillon {

class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    // The class name used in conversion error messages ("Cannot assign a X to a Y").
    virtual std::string ClassName() const { return "TObject"; }
};

class Persistent : public Object {
public:
    // Copies source into this object. The default hands the job to source.AssignTo, which
    // fails with a conversion error when neither side knows the other.
    virtual void Assign(const Persistent& source);
    // Copies this object into target; the default fails with a conversion error.
    virtual void AssignTo(Persistent& target) const;
    std::string ClassName() const override { return "TPersistent"; }

protected:
    // Fails with "Cannot assign a SOURCE to a THIS".
    [[noreturn]] void AssignError(const Persistent* source) const;
};

}  // namespace quillon
