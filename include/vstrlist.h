#ifndef VSTRLIST_H
#define VSTRLIST_H

#include <vlist.h>

/// List of zero-terminated 8-bit strings. With deep copies (the default) it stores and owns copies made
/// with vstrdup(); it compares strings by strcmp, a null string equal only to another null one.
class VStrList : public VList<char> {
public:
    /// Auto-delete follows \a deepCopies.
    explicit VStrList(bool deepCopies = true);
    /// Copies the strings (deeply when \a other makes deep copies).
    VStrList(const VStrList& other);
    ~VStrList() override;
    /// Self-assignment changes nothing.
    VStrList& operator=(const VStrList& other);

    bool makesDeepCopies() const { return m_deepCopies; }

    /// Reads one string in the data stream's 8-bit string format; it is allocated with new[].
    VDataStream& read(VDataStream& stream, Item& item) override;
    /// Writes one string in the data stream's 8-bit string format.
    VDataStream& write(VDataStream& stream, Item item) const override;

protected:
    Item newItem(Item item) override;
    void deleteItem(Item item) override;
    int compareItems(Item a, Item b) override;

private:
    bool m_deepCopies;
};

using VStrListIterator = VListIterator<char>;

#endif
