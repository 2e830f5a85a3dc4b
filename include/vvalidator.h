#ifndef VVALIDATOR_H
#define VVALIDATOR_H

/// VValidator: the check an editor asks before it takes a text. An application derives from it, answers validate
/// for every candidate text and may repair a text in fixup.

#include <vobject.h>

class VString;

class VValidator : public VObject {
    V_OBJECT(VValidator, VObject)
public:
    enum State { Invalid = 0, Intermediate = 1, Acceptable = 2 };

    /// Deleted with \a parent, when one is given.
    explicit VValidator(VObject* parent = nullptr, const char* name = nullptr);
    ~VValidator() override;

    /// Judges \a text with the cursor at \a pos; both may be changed.
    virtual State validate(VString& text, int& pos) const = 0;
    /// Tries to make a text that is not acceptable acceptable. Nothing here.
    virtual void fixup(VString& text) const;
};

#endif
