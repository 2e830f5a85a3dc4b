#ifndef COUNTED_H
#define COUNTED_H

/// An item that counts the live instances of its kind, so that tests see what a collection deletes.
struct Counted {
    explicit Counted(int v) : value(v) { ++alive; }
    ~Counted() { --alive; }
    Counted(const Counted&) = delete;
    Counted& operator=(const Counted&) = delete;

    int value;
    static inline int alive = 0;
};

#endif
