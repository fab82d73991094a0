#pragma once
// How a field's JSON value is read. The C++ type of the field picks the codec; asset and
// object references go through the LoadContext, which the scene loader provides.

#include "engine/core/Json.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace quorvel {

class Resources;
class Registry;
struct EnumInfo;

class LoadContext {
public:
    virtual ~LoadContext() = default;
    // Records an error (the first one wins) and returns false.
    virtual bool fail(const std::string& jsonPath, const std::string& message) = 0;
    // An object path, resolved once the whole tree exists. `assign` gets the object and
    // returns an error text, or "" when it accepted it.
    virtual void deferObjectRef(const std::string& ref, const std::string& jsonPath,
                                std::function<std::string(Object*)> assign) = 0;
    // The first component of `owner` (an object this context resolved) that `is` accepts.
    virtual Object* componentOf(Object& owner, const std::function<bool(Object&)>& is) = 0;
    virtual Resources& resources() = 0;
    virtual const Registry& registry() = 0;
    virtual const std::string& file() const = 0;
};

template <class T, class Enable = void>
struct FieldCodec;

bool readEnumValue(std::type_index type, int& out, const Json& j, LoadContext& ctx,
                   const std::string& path);
bool readColor(Color& out, const Json& j, LoadContext& ctx, const std::string& path);
bool readFloats(float* out, size_t minCount, size_t maxCount, const Json& j, LoadContext& ctx,
                const std::string& path);
std::string typeNameOf(std::type_index t);

// A JSON number that stays finite in T (1e300 does not fit a float).
template <class T>
bool finiteAs(const Json& j) {
    if (!j.is_number_float()) return true;
    double d = j.get<double>();
    return std::isfinite(d) && std::fabs(d) <= double(std::numeric_limits<T>::max());
}

template <>
struct FieldCodec<bool> {
    static bool read(bool& out, const Json& j, LoadContext& ctx, const std::string& path) {
        if (j.is_boolean()) return out = j.get<bool>(), true;
        if (j.is_number_integer() && fitsInt(j) && (j.get<int>() == 0 || j.get<int>() == 1))
            return out = j.get<int>() == 1, true;
        return ctx.fail(path, "expected true or false");
    }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static bool read(T& out, const Json& j, LoadContext& ctx, const std::string& path) {
        if (!j.is_number_integer()) return ctx.fail(path, "expected an integer");
        bool fits = j.is_number_unsigned()
                        ? j.get<uint64_t>() <= uint64_t(std::numeric_limits<T>::max())
                        : j.get<int64_t>() >= int64_t(std::numeric_limits<T>::min()) &&
                              (j.get<int64_t>() < 0 || uint64_t(j.get<int64_t>()) <=
                                                           uint64_t(std::numeric_limits<T>::max()));
        if (!fits)
            return ctx.fail(path, "expected an integer from " +
                                      std::to_string(std::numeric_limits<T>::min()) + " to " +
                                      std::to_string(std::numeric_limits<T>::max()));
        out = j.get<T>();
        return true;
    }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static bool read(T& out, const Json& j, LoadContext& ctx, const std::string& path) {
        if (!j.is_number()) return ctx.fail(path, "expected a number");
        if (!finiteAs<T>(j)) return ctx.fail(path, "number out of range");
        out = j.get<T>();
        return true;
    }
};

template <>
struct FieldCodec<std::string> {
    static bool read(std::string& out, const Json& j, LoadContext& ctx, const std::string& path) {
        if (!j.is_string()) return ctx.fail(path, "expected a string");
        out = j.get<std::string>();
        return true;
    }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
    static bool read(T& out, const Json& j, LoadContext& ctx, const std::string& path) {
        int v = 0;
        if (!readEnumValue(typeid(T), v, j, ctx, path)) return false;
        out = static_cast<T>(v);
        return true;
    }
};

template <>
struct FieldCodec<Vec2> {
    static bool read(Vec2& out, const Json& j, LoadContext& ctx, const std::string& path) {
        float v[2] = {0, 0};
        if (!readFloats(v, 2, 2, j, ctx, path)) return false;
        out = {v[0], v[1]};
        return true;
    }
};

template <>
struct FieldCodec<Vec3> {
    static bool read(Vec3& out, const Json& j, LoadContext& ctx, const std::string& path) {
        float v[3] = {0, 0, 0};
        if (!readFloats(v, 2, 3, j, ctx, path)) return false;
        out = {v[0], v[1], v[2]};
        return true;
    }
};

template <>
struct FieldCodec<Quat> {
    static bool read(Quat& out, const Json& j, LoadContext& ctx, const std::string& path) {
        if (!j.is_number() || !finiteAs<float>(j))
            return ctx.fail(path, "expected an angle in degrees");
        out.degrees = j.get<float>();
        return true;
    }
};

template <>
struct FieldCodec<Color> {
    static bool read(Color& out, const Json& j, LoadContext& ctx, const std::string& path) {
        return readColor(out, j, ctx, path);
    }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static bool read(std::vector<T>& out, const Json& j, LoadContext& ctx,
                     const std::string& path) {
        if (!j.is_array()) return ctx.fail(path, "expected an array");
        // Sized once up front: deferred references keep pointers into the elements.
        out.clear();
        out.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            std::string p = path + "/" + std::to_string(i);
            if (!FieldCodec<T>::read(out[i], j[i], ctx, p)) return false;
        }
        return true;
    }
};

// Object references: a path in the scene, or null. The context resolves the path to an
// object and finds components on it; a Handle to something that is not that object itself
// takes the first of its components that is one.
template <class T>
struct FieldCodec<Handle<T>> {
    static bool read(Handle<T>& out, const Json& j, LoadContext& ctx, const std::string& path) {
        out.reset();
        if (j.is_null()) return true;
        if (!j.is_string()) return ctx.fail(path, "expected an object path or null");
        Handle<T>* target = &out;
        LoadContext* c = &ctx;  // the context resolves its own deferred references
        ctx.deferObjectRef(j.get<std::string>(), path, [target, c](Object* o) -> std::string {
            if (T* self = dynamic_cast<T*>(o)) {
                *target = Handle<T>(self);
                return "";
            }
            Object* found = c->componentOf(*o, [](Object& x) { return dynamic_cast<T*>(&x); });
            if (!found) return "the object has no " + typeNameOf(typeid(T)) + " component";
            *target = Handle<T>(static_cast<T*>(found));
            return "";
        });
        return true;
    }
};

}  // namespace quorvel
