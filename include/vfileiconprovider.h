#ifndef VFILEICONPROVIDER_H
#define VFILEICONPROVIDER_H

/// VFileIconProvider: the pictures that the file dialog shows for its entries.

#include <vobject.h>

class VFileInfo;
class VPixmap;

/// Gives the picture of a file-system entry. This base answers with the dialog's built-in picture for the entry's
/// kind (folder, file, link or special entry); subclasses look for better ones.
class VFileIconProvider : public VObject {
    V_OBJECT(VFileIconProvider, VObject)
public:
    explicit VFileIconProvider(VObject* parent = nullptr, const char* name = nullptr);

    /// The picture for \a info, owned by the provider and valid until the next call; null for none.
    virtual const VPixmap* pixmap(const VFileInfo& info);
};

#endif
