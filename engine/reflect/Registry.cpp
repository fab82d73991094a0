/*
 * Keeps the tables that turn names in data files into C++ types, fields, methods and enum values,
 * and reads enum, colour and number-array values from JSON. Component types are stored once and
 * indexed by both name and C++ type; each links to its base, and lookups on a type climb that
 * chain. Registration mistakes throw std::logic_error, while bad data is reported through
 * LoadContext::fail, whose false result the readers pass straight back. One registry at a time is
 * the current one, used where no LoadContext is at hand.
 */
#include "engine/reflect/Registry.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace quorvel {

namespace {
Registry* gCurrent = nullptr;

// __cxa_demangle allocates its result with malloc, hence the std::free deleter. If demangling
// fails, the raw type name is returned.
std::string demangled(std::type_index t) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(t.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? name.get() : t.name();
}
}  // namespace

Registry* Registry::current() {
    return gCurrent;
}
void Registry::setCurrent(Registry* r) {
    gCurrent = r;
}

// The first registry built becomes the current one; later ones do so only through setCurrent or
// once the slot is empty again.
Registry::Registry() {
    if (!gCurrent) gCurrent = this;
}
// Only the current registry clears the slot, so destroying another one leaves it alone. No other
// live registry is promoted in its place.
Registry::~Registry() {
    if (gCurrent == this) gCurrent = nullptr;
}

// Searches the type itself before its bases, so a field registered on a derived type hides a base
// field of the same name.
const FieldInfo* TypeInfo::findField(const std::string& n) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const FieldInfo& f : t->fields)
            if (f.name == n) return &f;
    return nullptr;
}

const MethodInfo* TypeInfo::findMethod(const std::string& n) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const MethodInfo& m : t->methods)
            if (m.name == n) return &m;
    return nullptr;
}

bool TypeInfo::isA(const TypeInfo* other) const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == other) return true;
    return false;
}

// The nearest type with orderSet wins. The flag lets a derived type choose 0 explicitly and still
// override a base's order; without one anywhere in the chain the result is 0.
int TypeInfo::executionOrder() const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (t->orderSet) return t->order;
    return 0;
}

// The type's own fields come first, then each base's in turn. A name registered at two levels
// appears twice.
std::vector<std::string> TypeInfo::fieldNames() const {
    std::vector<std::string> out;
    for (const TypeInfo* t = this; t; t = t->base)
        for (const FieldInfo& f : t->fields)
            out.push_back(f.name);
    return out;
}

TypeInfo& Registry::add(const std::string& name, std::type_index t) {
    // Both mistakes would otherwise go unnoticed: a second registration would add its fields
    // again, and a C++ type under a second name would hide the first from find<T>().
    if (byName_.count(name))
        throw std::logic_error("component type \"" + name + "\" is registered twice");
    if (auto it = byType_.find(t); it != byType_.end())
        throw std::logic_error("C++ type " + demangled(t) + " is registered as \"" +
                               it->second->name + "\" and again as \"" + name + "\"");
    // Each TypeInfo has its own heap allocation, so the pointers in both maps, and the reference
    // returned, stay valid as types_ grows.
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->cppType = t;
    TypeInfo* raw = info.get();
    types_.push_back(std::move(info));
    byName_[name] = raw;
    byType_[t] = raw;
    return *raw;
}

void Registry::missingBase(const TypeInfo& t, std::type_index base) {
    throw std::logic_error("component type \"" + t.name + "\" names base " + demangled(base) +
                           ", which is not registered yet (register the base first)");
}

const TypeInfo* Registry::find(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* Registry::find(std::type_index t) const {
    auto it = byType_.find(t);
    return it == byType_.end() ? nullptr : it->second;
}

// The map is keyed by C++ type, so a clash of names needs a scan of the entries, while a clash of
// types is a plain lookup.
void Registry::addEnum(const std::string& name, std::type_index t,
                       std::vector<std::pair<std::string, int>> values) {
    // As with component types: a second registration would silently replace the first.
    for (const auto& [type, info] : enums_)
        if (info.name == name) throw std::logic_error("enum \"" + name + "\" is registered twice");
    if (auto it = enums_.find(t); it != enums_.end())
        throw std::logic_error("enum " + demangled(t) + " is registered as \"" + it->second.name +
                               "\" and again as \"" + name + "\"");
    enums_.emplace(t, EnumInfo{name, std::move(values)});
}

const EnumInfo* Registry::findEnum(std::type_index t) const {
    auto it = enums_.find(t);
    return it == enums_.end() ? nullptr : &it->second;
}

// Checks only the methods each type registers itself; an inherited method is found when the scan
// reaches the base's own entry.
bool Registry::anyTypeHasMethod(const std::string& name) const {
    return std::any_of(types_.begin(), types_.end(), [&](const std::unique_ptr<TypeInfo>& t) {
        return std::any_of(t->methods.begin(), t->methods.end(),
                           [&](const MethodInfo& m) { return m.name == name; });
    });
}

std::unique_ptr<Object> Registry::create(const TypeInfo& t) const {
    return t.factory ? t.factory() : nullptr;
}

// --- codecs ------------------------------------------------------------------------------

std::string typeNameOf(std::type_index t) {
    if (Registry* r = Registry::current())
        if (const TypeInfo* info = r->find(t)) return info->name;
    return t.name();
}

// Accepts a registered name, matched exactly, or a registered number. `out` is written only on
// success.
bool readEnumValue(std::type_index type, int& out, const Json& j, LoadContext& ctx,
                   const std::string& path) {
    const EnumInfo* e = ctx.registry().findEnum(type);
    if (!e) return ctx.fail(path, "enum type is not registered");
    std::string names;
    for (auto& [n, v] : e->values)
        names += (names.empty() ? "" : ", ") + n;
    if (j.is_string()) {
        for (auto& [n, v] : e->values)
            if (n == j.get<std::string>()) return out = v, true;
        return ctx.fail(path, "unknown " + e->name + " value \"" + j.get<std::string>() +
                                  "\" (expected one of: " + names + ")");
    }
    // fitsInt comes first so that get<int> can't truncate a large number into one that happens to
    // match. The value must also be registered, so an arbitrary integer never reaches the caller's
    // cast to the enum.
    if (j.is_number_integer() && fitsInt(j)) {
        int v = j.get<int>();
        for (auto& [n, val] : e->values)
            if (val == v) return out = v, true;
        return ctx.fail(path, "no " + e->name + " value " + std::to_string(v) +
                                  " (expected one of: " + names + ")");
    }
    return ctx.fail(path, "expected a " + e->name + " name or number");
}

// `out` must have room for maxCount floats. Entries past the array's length keep what the caller
// put there: a Vec3 given as [1, 2] keeps its z of 0. A failure midway leaves earlier entries
// overwritten, so callers pass a temporary and copy it on success.
bool readFloats(float* out, size_t minCount, size_t maxCount, const Json& j, LoadContext& ctx,
                const std::string& path) {
    std::string expect = "expected an array of " + std::to_string(minCount) +
                         (maxCount != minCount ? " or " + std::to_string(maxCount) : "") +
                         " numbers";
    if (!j.is_array() || j.size() < minCount || j.size() > maxCount) return ctx.fail(path, expect);
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number() || !finiteAs<float>(j[i]))
            return ctx.fail(path + "/" + std::to_string(i), "expected a number");
        out[i] = j[i].get<float>();
    }
    return true;
}

bool readColor(Color& out, const Json& j, LoadContext& ctx, const std::string& path) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        auto hex = [](char c) -> int {
            if (c >= '0' && c <= '9') return c - '0';
            if (c >= 'a' && c <= 'f') return c - 'a' + 10;
            if (c >= 'A' && c <= 'F') return c - 'A' + 10;
            return -1;
        };
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            float ch[4] = {1, 1, 1, 1};
            // Takes two hex digits per channel after the '#': three rounds for 7 characters, four
            // for 9. "#ff8000" gives 1, 128/255 (about 0.502) and 0, and alpha keeps its preset 1.
            for (size_t i = 0; i * 2 + 1 < s.size(); ++i) {
                int hi = hex(s[1 + i * 2]), lo = hex(s[2 + i * 2]);
                if (hi < 0 || lo < 0)
                    return ctx.fail(path, "expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
                ch[i] = float(hi * 16 + lo) / 255.0f;
            }
            out = {ch[0], ch[1], ch[2], ch[3]};
            return true;
        }
        return ctx.fail(path, "expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
    }
    float v[4] = {1, 1, 1, 1};
    // Checking the size here gives a message about colours instead of the general one from
    // readFloats. With three channels, alpha stays at 1.
    if (!j.is_array() || j.size() < 3 || j.size() > 4)
        return ctx.fail(path, "expected a colour [r, g, b, a] with channels 0 to 1");
    if (!readFloats(v, 3, 4, j, ctx, path)) return false;
    out = {v[0], v[1], v[2], v[3]};
    return true;
}

}  // namespace quorvel
