#ifndef VVECTOR_H
#define VVECTOR_H

#include <vgvector.h>

/// Vector of pointers to \a T in a fixed number of slots (see VGVector). With auto-delete on, replaced,
/// removed and cleared items are deleted as \a T.
template <typename T>
class VVector : public VGVector {
public:
    VVector() = default;
    explicit VVector(uint size) : VGVector(size) {}
    ~VVector() override { clear(); }

    uint count() const override { return VGVector::count(); }
    void clear() override { VGVector::clear(); }

    bool insert(uint index, const T* item) { return VGVector::insert(index, const_cast<T*>(item)); }
    bool remove(uint index) { return VGVector::remove(index); }
    T* take(uint index) { return static_cast<T*>(VGVector::take(index)); }
    T* at(uint index) const { return static_cast<T*>(VGVector::at(index)); }
    T* operator[](uint index) const { return at(index); }
    int findRef(const T* item, uint start = 0) const { return VGVector::findRef(const_cast<T*>(item), start); }

protected:
    void deleteItem(Item item) override
    {
        if (m_autoDelete && item)
            delete static_cast<T*>(item);
    }
};

#endif
