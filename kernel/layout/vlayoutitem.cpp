/*
 * Holds the shared counting behind layout iterators, the answers an item gives when its class
 * overrides nothing, and the spacer item, whose size limits follow from its size policy. Copies of
 * an iterator share one counted inner object, and the last handle to let go of it deletes it.
 */
#include <vlayout.h>

#include "vlayout_p.h"

using namespace velto_layout;

// ---- Iterators ----

VGLayoutIterator::~VGLayoutIterator() = default;

VLayoutIterator::VLayoutIterator(const VLayoutIterator& other) : m_iterator(other.m_iterator)
{
    if (m_iterator)
        ++m_iterator->m_count;
}

VLayoutIterator& VLayoutIterator::operator=(const VLayoutIterator& other)
{
    // Counting the other side up before this side down keeps self-assignment from deleting the
    // shared object: a count of 1 goes to 2 and back to 1.
    if (other.m_iterator)
        ++other.m_iterator->m_count;
    if (m_iterator && --m_iterator->m_count == 0)
        delete m_iterator;
    m_iterator = other.m_iterator;
    return *this;
}

VLayoutIterator::~VLayoutIterator()
{
    if (m_iterator && --m_iterator->m_count == 0)
        delete m_iterator;
}

// ---- The item interface's defaults ----

VLayoutItem::~VLayoutItem() = default;

bool VLayoutItem::hasHeightForWidth() const { return false; }

int VLayoutItem::heightForWidth(int) const { return -1; }

void VLayoutItem::invalidate() {}

VWidget* VLayoutItem::widget() { return nullptr; }

VLayoutIterator VLayoutItem::iterator() { return VLayoutIterator(); }

VLayout* VLayoutItem::layout() { return nullptr; }

VSpacerItem* VLayoutItem::spacerItem() { return nullptr; }

void VLayoutItem::setAlignment(int alignment) { m_alignment = alignment; }

// ---- Spacers ----

VSpacerItem::VSpacerItem(int w, int h, VSizePolicy::SizeType hType, VSizePolicy::SizeType vType)
    : m_width(w)
    , m_height(h)
    , m_policy(hType, vType)
{}

void VSpacerItem::changeSize(int w, int h, VSizePolicy::SizeType hType, VSizePolicy::SizeType vType)
{
    m_width = w;
    m_height = h;
    m_policy = VSizePolicy(hType, vType);
}

VSize VSpacerItem::sizeHint() const { return VSize(m_width, m_height); }

VSize VSpacerItem::minimumSize() const
{
    // A direction that may not shrink keeps its hint as the floor: a 20 x 10 spacer that may
    // shrink only horizontally gives 0 x 10.
    return VSize(m_policy.mayShrinkHorizontally() ? 0 : m_width, m_policy.mayShrinkVertically() ? 0 : m_height);
}

VSize VSpacerItem::maximumSize() const
{
    // Likewise, a direction that may not grow is capped at its hint.
    return VSize(m_policy.mayGrowHorizontally() ? VSize::NoLimit : m_width,
                 m_policy.mayGrowVertically() ? VSize::NoLimit : m_height);
}

int VSpacerItem::expanding() const { return m_policy.expanding(); }

void VSpacerItem::setGeometry(const VRect& r) { m_rect = r; }

VRect VSpacerItem::geometry() const { return m_rect; }

bool VSpacerItem::isEmpty() const { return true; }

VSpacerItem* VSpacerItem::spacerItem() { return this; }
