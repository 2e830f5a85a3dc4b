#ifndef VOBJECTDEFS_H
#define VOBJECTDEFS_H

/// The object model's shared enumerations and the macros with which a class declares its slots, signals,
/// properties and enumerations.
///
/// A class with signals, slots or properties says V_OBJECT in its definition and lists its members once, in its
/// source file, with V_META_OBJECT:
///
///     class Lamp : public VWidget {
///         V_OBJECT(Lamp, VWidget)
///     public:
///         bool isOn() const { return m_on; }
///         void setOn(bool on);
///
///         // Signals
///         void toggled(bool on);
///     };
///
///     // clang-format off
///     V_META_OBJECT(Lamp,
///         V_SLOT(setOn, (bool)),
///         V_SIGNAL(toggled, (bool)),
///         V_PROPERTY(bool, on, isOn, setOn))
///     // clang-format on
///
///     VObject::connect(lamp, SIGNAL(toggled(bool)), editor, SLOT(setReadOnly(bool)));
///
/// V_META_OBJECT defines the signal functions (the body of `toggled` above emits the signal), the class's
/// `staticMetaObject`, `metaObject`, `className`, `initMetaObject` and `tr`. Each entry is compiled from the same
/// tokens as its signature text, so a slot or signal that does not exist with exactly those argument types is a
/// compile error, not a connection that fails at run time.
///
/// Entries, in any order (the order of each kind is the order of its table):
/// - `V_SLOT(name, (types))`: a member function called through connections. It may be private, virtual or
///   overloaded; its result is ignored. It must take exactly these arguments: a slot that calls a function with
///   further (default) arguments is a small forwarding member.
/// - `V_SIGNAL(name, (types))`: a signal. Declare it in the class as a void member function with these argument
///   types and do not define it: V_META_OBJECT does.
/// - `V_SIGNAL_DEFINED(name, (types))`: a signal whose function the class defines itself, for the rare signal that
///   is emitted by name (VObject::activateSignal) and whose function is only a placeholder.
/// - `V_PROPERTY(Type, name, read [, write [, reset]])`: a property. \a Type is the type's name as recorded (often
///   the C++ type, but an enumeration's name for an int property of that enumeration); \a read, \a write and
///   \a reset name member functions, and any of them may be `V_NONE`. A property without a read member takes it from
///   the superclass's property of the same name.
/// - `V_PROPERTY_FLAGS(flags, Type, name, read [, write [, reset]])`: the same with VMetaProperty flags.
/// - `V_ENUM(Name, Item...)` and `V_SET(Name, Item...)`: an enumeration, or a set of bit flags, of the class.
///
/// Argument types may not contain commas at the top level; give such a type a name with `using` first.
/// Keep the list one entry per line, between `// clang-format off` and `// clang-format on`.

#include <vglobal.h>

#include <cstring>
#include <type_traits>
#include <utility>

class VObject;
class VMetaObject;
class VString;

// The object model's enumerations. Everything in the toolkit uses them, so they live at namespace scope.

/// Alignment of text and items; the values combine.
enum Alignment {
    AlignLeft = 0x0001,
    AlignRight = 0x0002,
    AlignHCenter = 0x0004,
    AlignTop = 0x0008,
    AlignBottom = 0x0010,
    AlignVCenter = 0x0020,
    AlignCenter = AlignHCenter | AlignVCenter,
    WordBreak = 0x0400
};

/// Direction of bars, boxes and splitters.
enum Orientation { Horizontal = 0, Vertical = 1 };

/// How a label or rich-text view reads its text.
enum TextFormat { PlainText = 0, RichText = 1, AutoText = 2 };

/// The connection texts: SLOT(setOn(bool)) is "1setOn(bool)" and SIGNAL(toggled(bool)) is "2toggled(bool)".
#define SLOT(member) "1" #member
#define SIGNAL(member) "2" #member

/// Calls a slot or a signal on a receiver with an array of argument addresses (as many as the member takes).
using VMemberThunk = void (*)(VObject* receiver, void** arguments);

// ---- Compile-time support for the macros below; nothing here is meant to be used directly. ----

namespace velto_meta {

/// A unique address for every type, so that typed property access is checked without run-time type information.
template <class T>
struct TypeTag {
    static constexpr char tag = 0;
};
template <class T>
constexpr const void* typeTag()
{
    return &TypeTag<std::remove_cv_t<T>>::tag;
}

/// Picks the overload of a member function that takes exactly the arguments A.
template <class... A>
struct MemberOf {
    template <class C, class R>
    static constexpr auto of(R (C::*f)(A...))
    {
        return f;
    }
    template <class C, class R>
    static constexpr auto of(R (C::*f)(A...) const)
    {
        return f;
    }
};

/// The argument count and argument types of a member function.
template <class F>
struct MemberTraits;
template <class C, class R, class... A>
struct MemberTraits<R (C::*)(A...)> {
    static constexpr int count = sizeof...(A);
    using Arguments = void(A...);
};
template <class C, class R, class... A>
struct MemberTraits<R (C::*)(A...) const> : MemberTraits<R (C::*)(A...)> {};

template <class T>
using Stored = std::remove_cv_t<std::remove_reference_t<T>>;

template <class Class, auto F, class... A, std::size_t... I>
void invoke(VObject* receiver, void** arguments, void (*)(A...), std::index_sequence<I...>)
{
    Class* self = static_cast<Class*>(receiver);
    (void)arguments;
    (self->*F)(*static_cast<Stored<A>*>(arguments[I])...);
}

/// The thunk of a slot or signal: casts the receiver to its class and passes the arguments by type.
template <class Class, auto F>
void thunk(VObject* receiver, void** arguments)
{
    using Traits = MemberTraits<decltype(F)>;
    invoke<Class, F>(receiver, arguments, static_cast<typename Traits::Arguments*>(nullptr),
                     std::make_index_sequence<Traits::count>());
}

/// The address of one argument, for the argument array of an emission.
template <class T>
void* argument(const T& value)
{
    return const_cast<void*>(static_cast<const void*>(&value));
}

/// How a property's read member gives its value: 1 by value, 2 by const reference, 3 by pointer, 4 as const char*.
template <class R>
constexpr int readKind()
{
    if constexpr (std::is_same_v<std::decay_t<R>, const char*> || std::is_same_v<std::decay_t<R>, char*>)
        return 4;
    else if constexpr (std::is_reference_v<R>)
        return 2;
    else if constexpr (std::is_pointer_v<R>)
        return 3;
    else
        return 1;
}

/// The value type of a property: what its read member gives, with a pointer read as the object it points to.
template <class R>
using ValueOf =
    std::conditional_t<readKind<R>() == 3, std::remove_cv_t<std::remove_pointer_t<std::decay_t<R>>>, std::decay_t<R>>;

/// Stores what a read member gave, following a pointer (null gives a default value).
template <class V, class R>
void store(void* out, R&& result)
{
    if constexpr (readKind<R>() == 3)
        *static_cast<V*>(out) = result ? V(*result) : V();
    else
        *static_cast<V*>(out) = std::forward<R>(result);
}

template <class V>
constexpr int writeKind()
{
    if constexpr (std::is_same_v<V, const char*>)
        return 4;
    else if constexpr (std::is_class_v<V>)
        return 2;
    else
        return 1;
}

/// One entry of a V_META_OBJECT list, as the macros write it. VMetaObject turns these into its tables.
struct Entry {
    enum Kind { Slot = 1, Signal = 2, Property = 3, Enum = 4, Set = 5 };
    int kind = 0;
    const char* signature = nullptr; // slot or signal: "name" "(types)" as written, normalised when the table is built
    VMemberThunk thunk = nullptr;    // slot or signal
    const char* type = nullptr;      // property: the type's name
    const char* name = nullptr;      // property or enumeration
    void (*read)(VObject*, void*) = nullptr;
    void (*write)(VObject*, const void*) = nullptr;
    void (*reset)(VObject*) = nullptr;
    int readKind = 0;
    int writeKind = 0;
    int flags = 0;
    const void* valueType = nullptr;
    const void* items = nullptr; // enumeration: its VMetaEnumItem array
    int count = 0;               // enumeration: the number of items
};

} // namespace velto_meta

// ---- Preprocessor support ----

#define V_PP_CAT(a, b) V_PP_CAT_(a, b)
#define V_PP_CAT_(a, b) a##b
#define V_PP_UNPACK(...) __VA_ARGS__
#define V_PP_STR(...) #__VA_ARGS__

// Walks a list of up to 340 entries, giving each its position as a constant expression.
#define V_PP_PARENS ()
#define V_PP_EXPAND(...) V_PP_EXPAND4(V_PP_EXPAND4(V_PP_EXPAND4(V_PP_EXPAND4(__VA_ARGS__))))
#define V_PP_EXPAND4(...) V_PP_EXPAND3(V_PP_EXPAND3(V_PP_EXPAND3(V_PP_EXPAND3(__VA_ARGS__))))
#define V_PP_EXPAND3(...) V_PP_EXPAND2(V_PP_EXPAND2(V_PP_EXPAND2(V_PP_EXPAND2(__VA_ARGS__))))
#define V_PP_EXPAND2(...) V_PP_EXPAND1(V_PP_EXPAND1(V_PP_EXPAND1(V_PP_EXPAND1(__VA_ARGS__))))
#define V_PP_EXPAND1(...) __VA_ARGS__
#define V_PP_FOR_EACH(m, d, ...) __VA_OPT__(V_PP_EXPAND(V_PP_FOR_EACH_(m, d, (0), __VA_ARGS__)))
#define V_PP_FOR_EACH_(m, d, i, x, ...)                                                                                \
    m(d, i, x) __VA_OPT__(V_PP_FOR_EACH_AGAIN V_PP_PARENS(m, d, (i + 1), __VA_ARGS__))
#define V_PP_FOR_EACH_AGAIN() V_PP_FOR_EACH_

// A second walk, of up to 64 items, for the items of an enumeration, which appear inside a walk of the first kind.
#define V_PP_FOR_ITEMS(m, d, ...) __VA_OPT__(V_PP_IEXPAND(V_PP_FOR_ITEMS_(m, d, __VA_ARGS__)))
#define V_PP_IEXPAND(...) V_PP_IEXPAND3(V_PP_IEXPAND3(V_PP_IEXPAND3(V_PP_IEXPAND3(__VA_ARGS__))))
#define V_PP_IEXPAND3(...) V_PP_IEXPAND2(V_PP_IEXPAND2(V_PP_IEXPAND2(V_PP_IEXPAND2(__VA_ARGS__))))
#define V_PP_IEXPAND2(...) V_PP_IEXPAND1(V_PP_IEXPAND1(V_PP_IEXPAND1(V_PP_IEXPAND1(__VA_ARGS__))))
#define V_PP_IEXPAND1(...) __VA_ARGS__
#define V_PP_FOR_ITEMS_(m, d, x, ...) m(d, x) __VA_OPT__(V_PP_FOR_ITEMS_AGAIN V_PP_PARENS(m, d, __VA_ARGS__))
#define V_PP_FOR_ITEMS_AGAIN() V_PP_FOR_ITEMS_

// Tells V_NONE from a member name.
#define V_PP_CHECK_N(x, n, ...) n
#define V_PP_CHECK(...) V_PP_CHECK_N(__VA_ARGS__, 0, )
#define V_PP_NONE_PROBE_V_NONE ~, 1,
#define V_PP_IS_NONE(x) V_PP_CHECK(V_PP_CAT_(V_PP_NONE_PROBE_, x))
#define V_PP_IF(c) V_PP_CAT(V_PP_IF_, c)
#define V_PP_IF_0(t, f) f
#define V_PP_IF_1(t, f) t

// Parameter lists from argument tuples: (bool, int) gives "bool a0, int a1" and the array of their addresses.
#define V_PP_COUNT(...) V_PP_COUNT_(__VA_ARGS__, 8, 7, 6, 5, 4, 3, 2, 1, 0)
#define V_PP_COUNT_(a1, a2, a3, a4, a5, a6, a7, a8, n, ...) n
#define V_PP_PARAMS(args) V_PP_PARAMS_ args
#define V_PP_PARAMS_(...) __VA_OPT__(V_PP_CAT(V_PP_PARAMS_, V_PP_COUNT(__VA_ARGS__))(__VA_ARGS__))
#define V_PP_PARAMS_1(a) a a0
#define V_PP_PARAMS_2(a, b) a a0, b a1
#define V_PP_PARAMS_3(a, b, c) a a0, b a1, c a2
#define V_PP_PARAMS_4(a, b, c, d) a a0, b a1, c a2, d a3
#define V_PP_PARAMS_5(a, b, c, d, e) a a0, b a1, c a2, d a3, e a4
#define V_PP_PARAMS_6(a, b, c, d, e, f) a a0, b a1, c a2, d a3, e a4, f a5
#define V_PP_PARAMS_7(a, b, c, d, e, f, g) a a0, b a1, c a2, d a3, e a4, f a5, g a6
#define V_PP_PARAMS_8(a, b, c, d, e, f, g, h) a a0, b a1, c a2, d a3, e a4, f a5, g a6, h a7
#define V_PP_ADDRESSES(args) V_PP_ADDRESSES_ args
#define V_PP_ADDRESSES_(...) __VA_OPT__(V_PP_CAT(V_PP_ADDRESSES_, V_PP_COUNT(__VA_ARGS__)))
#define V_PP_ARG(n) velto_meta::argument(a##n),
#define V_PP_ADDRESSES_1 V_PP_ARG(0)
#define V_PP_ADDRESSES_2 V_PP_ADDRESSES_1 V_PP_ARG(1)
#define V_PP_ADDRESSES_3 V_PP_ADDRESSES_2 V_PP_ARG(2)
#define V_PP_ADDRESSES_4 V_PP_ADDRESSES_3 V_PP_ARG(3)
#define V_PP_ADDRESSES_5 V_PP_ADDRESSES_4 V_PP_ARG(4)
#define V_PP_ADDRESSES_6 V_PP_ADDRESSES_5 V_PP_ARG(5)
#define V_PP_ADDRESSES_7 V_PP_ADDRESSES_6 V_PP_ARG(6)
#define V_PP_ADDRESSES_8 V_PP_ADDRESSES_7 V_PP_ARG(7)

// ---- The entries ----

#define V_SLOT(name, args) (velto_slot, name, args)
#define V_SIGNAL(name, args) (velto_signal, name, args)
#define V_SIGNAL_DEFINED(name, args) (velto_defined_signal, name, args)
#define V_PROPERTY(...) V_PROPERTY_FLAGS(0, __VA_ARGS__)
#define V_PROPERTY_FLAGS(flags, type, name, ...) (velto_property, flags, type, name, V_PP_PAD3(__VA_ARGS__))
#define V_PP_PAD3(...) V_PP_PAD3_(__VA_ARGS__, V_NONE, V_NONE, V_NONE)
#define V_PP_PAD3_(a, b, c, ...) a, b, c
#define V_ENUM(name, ...) (velto_enum, name, __VA_ARGS__)
#define V_SET(name, ...) (velto_set, name, __VA_ARGS__)

// Each entry is expanded three times: as a definition at namespace scope (signal bodies), as a declaration inside
// staticMetaObject (enumeration items) and as an element of the entry table.
#define V_PP_APPLY(phase, Class, i, entry) V_PP_APPLY_(phase, Class, i, V_PP_UNPACK entry)
#define V_PP_APPLY_(phase, Class, i, ...) V_PP_APPLY__(phase, Class, i, __VA_ARGS__)
#define V_PP_APPLY__(phase, Class, i, kind, ...) V_PP_CAT(phase, kind)(Class, i, __VA_ARGS__)
#define V_PP_DEFINE(Class, i, entry) V_PP_APPLY(V_PP_DEFINE_, Class, i, entry)
#define V_PP_DECLARE(Class, i, entry) V_PP_APPLY(V_PP_DECLARE_, Class, i, entry)
#define V_PP_ENTRY(Class, i, entry) V_PP_APPLY(V_PP_ENTRY_, Class, i, entry)

#define V_PP_DEFINE_velto_slot(Class, i, name, args)
#define V_PP_DEFINE_velto_defined_signal(Class, i, name, args)
#define V_PP_DEFINE_velto_property(Class, i, ...)
#define V_PP_DEFINE_velto_enum(Class, i, ...)
#define V_PP_DEFINE_velto_set(Class, i, ...)
#define V_PP_DEFINE_velto_signal(Class, i, name, args)                                                                 \
    void Class::name(V_PP_PARAMS(args))                                                                                \
    {                                                                                                                  \
        void* velto_arguments[] = {V_PP_ADDRESSES(args) nullptr};                                                      \
        VObject::velto_emit(this, &Class::staticMetaObject, i, velto_arguments);                                       \
    }

#define V_PP_DECLARE_velto_slot(Class, i, ...)
#define V_PP_DECLARE_velto_signal(Class, i, ...)
#define V_PP_DECLARE_velto_defined_signal(Class, i, ...)
#define V_PP_DECLARE_velto_property(Class, i, ...)
#define V_PP_DECLARE_velto_enum(Class, i, name, ...)                                                                   \
    static const VMetaEnumItem velto_items_##name[] = {V_PP_FOR_ITEMS(V_PP_ENUM_ITEM, ~, __VA_ARGS__)};
#define V_PP_DECLARE_velto_set V_PP_DECLARE_velto_enum
#define V_PP_ENUM_ITEM(d, item) {#item, int(item)},

#define V_PP_MEMBER_ENTRY(kind_, Class, name_, args)                                                                   \
    {.kind = velto_meta::Entry::kind_,                                                                                 \
     .signature = #name_ V_PP_STR(args),                                                                               \
     .thunk = &velto_meta::thunk<Class, velto_meta::MemberOf<V_PP_UNPACK args>::of(&Class::name_)>},
#define V_PP_ENTRY_velto_slot(Class, i, name, args) V_PP_MEMBER_ENTRY(Slot, Class, name, args)
#define V_PP_ENTRY_velto_signal(Class, i, name, args) V_PP_MEMBER_ENTRY(Signal, Class, name, args)
#define V_PP_ENTRY_velto_defined_signal(Class, i, name, args) V_PP_MEMBER_ENTRY(Signal, Class, name, args)
#define V_PP_ENUM_ENTRY(kind_, name_)                                                                                  \
    {.kind = velto_meta::Entry::kind_,                                                                                 \
     .name = #name_,                                                                                                   \
     .items = velto_items_##name_,                                                                                     \
     .count = int(sizeof(velto_items_##name_) / sizeof(VMetaEnumItem))},
#define V_PP_ENTRY_velto_enum(Class, i, name, ...) V_PP_ENUM_ENTRY(Enum, name)
#define V_PP_ENTRY_velto_set(Class, i, name, ...) V_PP_ENUM_ENTRY(Set, name)

// A property's read member decides its value type; without one, the recorded type name is taken as the C++ type.
#define V_PP_READ_RESULT(Class, read) decltype(std::declval<Class&>().read())
#define V_PP_VALUE(Class, type, read)                                                                                  \
    V_PP_IF(V_PP_IS_NONE(read))(type, velto_meta::ValueOf<V_PP_READ_RESULT(Class, read)>)
#define V_PP_READ(Class, type, read)                                                                                   \
    V_PP_IF(V_PP_IS_NONE(read))                                                                                        \
    (nullptr, ([](VObject* object, void* value) {                                                                      \
         velto_meta::store<velto_meta::ValueOf<V_PP_READ_RESULT(Class, read)>>(value,                                  \
                                                                               static_cast<Class*>(object)->read());   \
     }))
#define V_PP_WRITE(Class, type, read, write)                                                                           \
    V_PP_IF(V_PP_IS_NONE(write))                                                                                       \
    (nullptr, ([](VObject* object, const void* value) {                                                                \
         static_cast<Class*>(object)->write(*static_cast<const V_PP_VALUE(Class, type, read)*>(value));                \
     }))
#define V_PP_RESET(Class, reset)                                                                                       \
    V_PP_IF(V_PP_IS_NONE(reset))(nullptr, ([](VObject* object) { static_cast<Class*>(object)->reset(); }))
#define V_PP_ENTRY_velto_property(Class, i, flags_, type_, name_, read_, write_, reset_)                               \
    {.kind = velto_meta::Entry::Property,                                                                              \
     .type = #type_,                                                                                                   \
     .name = #name_,                                                                                                   \
     .read = V_PP_READ(Class, type_, read_),                                                                           \
     .write = V_PP_WRITE(Class, type_, read_, write_),                                                                 \
     .reset = V_PP_RESET(Class, reset_),                                                                               \
     .readKind = V_PP_IF(V_PP_IS_NONE(read_))(0, velto_meta::readKind<V_PP_READ_RESULT(Class, read_)>()),              \
     .writeKind = V_PP_IF(V_PP_IS_NONE(write_))(0, velto_meta::writeKind<V_PP_VALUE(Class, type_, read_)>()),          \
     .flags = int(flags_),                                                                                             \
     .valueType = velto_meta::typeTag<V_PP_VALUE(Class, type_, read_)>()},

// ---- The two macros a class uses ----

/// Declares the meta-object members of a class derived, directly, from \a Base. Leaves the class's access private.
#define V_OBJECT(Class, Base)                                                                                          \
public:                                                                                                                \
    const char* className() const override;                                                                            \
    VMetaObject* metaObject() const override;                                                                          \
    static VMetaObject* staticMetaObject();                                                                            \
    static VString tr(const char* text);                                                                               \
                                                                                                                       \
protected:                                                                                                             \
    void initMetaObject() override;                                                                                    \
                                                                                                                       \
private:                                                                                                               \
    using VeltoSuperclass = Base;                                                                                      \
    static constexpr const char* velto_superclassName = #Base;                                                         \
    static VMetaObject* velto_metaObject;

/// Defines the meta-object of \a Class (see the top of this header); a class without entries writes
/// V_META_OBJECT(Class).
#define V_META_OBJECT(Class, ...)                                                                                      \
    V_META_OBJECT_IMPL(Class, Class::VeltoSuperclass::staticMetaObject(), Class::velto_superclassName, __VA_ARGS__)    \
    [[maybe_unused]] void Class::initMetaObject()                                                                      \
    {                                                                                                                  \
        if (velto_metaObject)                                                                                          \
            return;                                                                                                    \
        if (std::strcmp(VeltoSuperclass::className(), velto_superclassName) != 0)                                      \
            VObject::badSuperclassWarning(#Class, velto_superclassName);                                               \
        staticMetaObject();                                                                                            \
    }

// Shared by V_META_OBJECT and the root class.
#define V_META_OBJECT_IMPL(Class, buildSuperclass, superclassName, ...)                                                \
    V_PP_FOR_EACH(V_PP_DEFINE, Class, __VA_ARGS__)                                                                     \
    VMetaObject* Class::velto_metaObject = nullptr;                                                                    \
    [[maybe_unused]] const char* Class::className() const { return #Class; }                                           \
    [[maybe_unused]] VMetaObject* Class::metaObject() const { return staticMetaObject(); }                             \
    [[maybe_unused]] VString Class::tr(const char* text) { return velto_translate(#Class, text); }                     \
    VMetaObject* Class::staticMetaObject()                                                                             \
    {                                                                                                                  \
        if (velto_metaObject)                                                                                          \
            return velto_metaObject;                                                                                   \
        VMetaObject* velto_superclass = buildSuperclass;                                                               \
        V_PP_FOR_EACH(V_PP_DECLARE, Class, __VA_ARGS__)                                                                \
        static const velto_meta::Entry entries[] = {V_PP_FOR_EACH(V_PP_ENTRY, Class, __VA_ARGS__){}};                  \
        return VMetaObject::build(#Class, superclassName, velto_superclass, entries,                                   \
                                  int(sizeof(entries) / sizeof(entries[0])) - 1, &velto_metaObject);                   \
    }

#endif
