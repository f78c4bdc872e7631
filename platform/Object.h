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
    std::string ClassName() const override { return "TPersistent"; }

protected:
    virtual void AssignTo(Persistent& target) const;
    void AssignError(const Persistent* source) const;

    friend class Persistent;
};

}  // namespace quillon
