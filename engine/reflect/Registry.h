/*
 * Turns C++ types into tables that can be searched by name and used without knowing the type.
 * Registry::type<T>() makes a TypeInfo and returns a TypeBuilder, whose chained calls fill that
 * entry. A field or method is kept as a lambda that takes a plain Object&, casts it down to T, and
 * reads JSON into the member or calls the function. The value for a call travels in a MethodArg
 * and is converted, at the call, to what the method takes. Entries refer to each other by address,
 * so an entry has to stay where it is while the registry lives.
 */
#pragma once
// Maps the type, field, enum and method names that data files use to C++. It describes
// Objects (core): the scene's components are what it makes, but it needs nothing of the scene.
//
//   registry.type<MainGameScript>("MainGameScript").base<BaseManagerScript>()
//       .field("gameGroup", &MainGameScript::gameGroup)
//       .method("OnKitNextButton", &MainGameScript::OnKitNextButton)
//       .executionOrder(0);

#include "engine/core/Json.h"
#include "engine/core/Object.h"
#include "engine/reflect/FieldCodec.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace quorvel {

enum class ArgKind { None, String, Int, Float, Bool, Object };

// A tagged value: kind says what was given, and the overload of of() is picked by the C++ type.
// The object is borrowed, not owned. A bool has no overload of its own, so of(true) promotes to
// int and arrives as Int with i = 1, which a bool method reads as i != 0.
struct MethodArg {
    ArgKind kind = ArgKind::None;
    std::string s;
    int i = 0;
    float f = 0;
    Object* object = nullptr;  // an object of the scene, when kind is Object
    static MethodArg none() { return {}; }
    static MethodArg of(std::string v) {
        MethodArg a;
        a.kind = ArgKind::String;
        a.s = std::move(v);
        return a;
    }
    // Both numbers are filled, so a reader of either one finds a value: of(3) gives i = 3 and f =
    // 3.0.
    static MethodArg of(int v) {
        MethodArg a;
        a.kind = ArgKind::Int;
        a.i = v;
        a.f = float(v);
        return a;
    }
    // The int copy drops the fraction toward zero: of(2.7f) gives i = 2, of(-2.7f) gives i = -2.
    static MethodArg of(float v) {
        MethodArg a;
        a.kind = ArgKind::Float;
        a.f = v;
        a.i = int(v);
        return a;
    }
    static MethodArg of(Object* v) {
        MethodArg a;
        a.kind = ArgKind::Object;
        a.object = v;
        return a;
    }
};

// read hands the JSON to the member's FieldCodec and returns its result; the last string is the
// path a codec can name when it reports a failure.
struct FieldInfo {
    std::string name;
    std::function<bool(Object&, const Json&, LoadContext&, const std::string&)> read;
};

struct MethodInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(Object&, const MethodArg&)> call;
};

struct TypeInfo {
    std::string name;
    const TypeInfo* base = nullptr;
    // std::type_index has no default constructor, so void stands in until the entry gets its type.
    std::type_index cppType = typeid(void);
    std::function<std::unique_ptr<Object>()> factory;  // empty for abstract types
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    int order = 0;
    // Tells an order of 0 that was asked for from the 0 that is only the default.
    bool orderSet = false;

    const FieldInfo* findField(const std::string& n) const;
    const MethodInfo* findMethod(const std::string& n) const;
    bool isA(const TypeInfo* other) const;
    int executionOrder() const;
    std::vector<std::string> fieldNames() const;
};

struct EnumInfo {
    std::string name;
    std::vector<std::pair<std::string, int>> values;
};

class Registry;

// Holds references only, so it must not outlive the registry. Fields and methods are appended
// without a search for the name: the same name given twice makes two entries.
template <class T>
class TypeBuilder {
public:
    static_assert(std::is_base_of_v<Object, T>, "the registry describes Objects");
    TypeBuilder(Registry& r, TypeInfo& t) : r_(r), t_(t) {}

    // The base must already be registered: a missing one throws, naming both types, so a
    // wrong order fails at start-up instead of leaving the type without its base's fields.
    template <class B>
    TypeBuilder& base();

    // C is deduced apart from T because a pointer to an inherited member has the type of the class
    // that declares it; the assert accepts T itself or one of its bases.
    template <class C, class M>
    TypeBuilder& field(const std::string& name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        t_.fields.push_back(
            {name, [member](Object& c, const Json& j, LoadContext& ctx, const std::string& path) {
                 // The cast is not checked at run time: the object must really be a T or derived
                 // from it. It also needs Object to be a non-virtual base of T, or it does not
                 // compile.
                 return FieldCodec<M>::read(static_cast<T&>(c).*member, j, ctx, path);
             }});
        return *this;
    }

    // For functions without a parameter: the MethodArg is ignored and the return value dropped.
    template <class C, class R>
    TypeBuilder& method(const std::string& name, R (C::*fn)()) {
        static_assert(std::is_base_of_v<C, T>);
        t_.methods.push_back({name, ArgKind::None,
                              [fn](Object& c, const MethodArg&) { (static_cast<T&>(c).*fn)(); }});
        return *this;
    }
    // For functions with one parameter. Its type fixes both the recorded kind and the conversion
    // in the lambda, so a new argument type needs a branch in both chains.
    template <class C, class R, class A>
    TypeBuilder& method(const std::string& name, R (C::*fn)(A)) {
        static_assert(std::is_base_of_v<C, T>);
        using Arg = std::remove_cvref_t<A>;
        ArgKind kind;
        // bool must come before the integral types, being one of them: the other way round it
        // would be recorded as Int.
        if constexpr (std::is_same_v<Arg, std::string>)
            kind = ArgKind::String;
        else if constexpr (std::is_same_v<Arg, bool>)
            kind = ArgKind::Bool;
        else if constexpr (std::is_integral_v<Arg> || std::is_enum_v<Arg>)
            kind = ArgKind::Int;
        else if constexpr (std::is_floating_point_v<Arg>)
            kind = ArgKind::Float;
        else if constexpr (std::is_pointer_v<Arg> &&
                           std::is_base_of_v<Object, std::remove_pointer_t<Arg>>)
            kind = ArgKind::Object;
        else
            static_assert(sizeof(Arg) == 0, "unsupported method argument");
        t_.methods.push_back(
            {name, kind, [fn](Object& c, const MethodArg& a) {
                 T& self = static_cast<T&>(c);
                 // The given kind need not match the recorded one. A method taking int and given
                 // of(2.7f) receives 2; one taking float and given of(3) receives 3.0. An object
                 // that is not of the parameter's class fails the dynamic_cast, and the method
                 // receives null.
                 if constexpr (std::is_same_v<Arg, std::string>)
                     (self.*fn)(a.s);
                 else if constexpr (std::is_same_v<Arg, bool>)
                     (self.*fn)(a.i != 0);
                 else if constexpr (std::is_enum_v<Arg>)
                     (self.*fn)(static_cast<Arg>(a.i));
                 else if constexpr (std::is_integral_v<Arg>)
                     (self.*fn)(static_cast<Arg>(a.kind == ArgKind::Float ? int(a.f) : a.i));
                 else if constexpr (std::is_floating_point_v<Arg>)
                     (self.*fn)(static_cast<Arg>(a.kind == ArgKind::Int ? float(a.i) : a.f));
                 else
                     (self.*fn)(dynamic_cast<Arg>(a.object));
             }});
        return *this;
    }

    TypeBuilder& executionOrder(int order) {
        t_.order = order;
        t_.orderSet = true;
        return *this;
    }

private:
    Registry& r_;
    TypeInfo& t_;
};

class Registry {
public:
    Registry();
    ~Registry();

    // Registering a name twice, or one C++ type under two names, throws std::logic_error.
    template <class T>
    TypeBuilder<T> type(const std::string& name) {
        TypeInfo& t = add(name, typeid(T));
        // A behaviour's passes follow from the hooks its type overrides.
        if constexpr (requires { T::template declarePasses<T>(); }) T::template declarePasses<T>();
        // Decided at compile time, since make_unique<T> would not compile for the types left out.
        // Their factory stays empty, and calling an empty std::function throws, so test it first.
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
            t.factory = [] { return std::unique_ptr<Object>(std::make_unique<T>()); };
        return TypeBuilder<T>(*this, t);
    }

    template <class E>
    void enumType(const std::string& name, std::vector<std::pair<std::string, int>> values) {
        addEnum(name, typeid(E), std::move(values));
    }
    const EnumInfo* findEnum(std::type_index t) const;

    const TypeInfo* find(const std::string& name) const;
    const TypeInfo* find(std::type_index t) const;
    template <class T>
    const TypeInfo* find() const {
        return find(typeid(T));
    }
    bool anyTypeHasMethod(const std::string& name) const;
    std::unique_ptr<Object> create(const TypeInfo& t) const;

    // The registry of the running game (set by the engine); used to type components added
    // from code.
    static Registry* current();
    static void setCurrent(Registry* r);

private:
    template <class>
    friend class TypeBuilder;
    TypeInfo& add(const std::string& name, std::type_index t);
    void addEnum(const std::string& name, std::type_index t,
                 std::vector<std::pair<std::string, int>> values);
    [[noreturn]] static void missingBase(const TypeInfo& t, std::type_index base);
    // Each entry has its own allocation: when this vector grows only the pointers move, and base
    // links and builder references stay valid.
    std::vector<std::unique_ptr<TypeInfo>> types_;
    std::map<std::string, TypeInfo*> byName_;
    std::map<std::type_index, TypeInfo*> byType_;
    std::map<std::type_index, EnumInfo> enums_;
};

// Defined down here because the body calls members of Registry, which is only forward declared
// where TypeBuilder is defined.
template <class T>
template <class B>
TypeBuilder<T>& TypeBuilder<T>::base() {
    static_assert(std::is_base_of_v<B, T>);
    t_.base = r_.template find<B>();
    if (!t_.base) Registry::missingBase(t_, typeid(B));
    return *this;
}

}  // namespace quorvel
