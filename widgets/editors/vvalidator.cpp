/*
 * Validator base class in the object tree, whose fixup() leaves its input unchanged.
 */
#include <vstring.h>
#include <vvalidator.h>

VValidator::VValidator(VObject* parent, const char* name) : VObject(parent, name) {}

VValidator::~VValidator() = default;

void VValidator::fixup(VString&) const {}

// clang-format off
V_META_OBJECT(VValidator)
// clang-format on
