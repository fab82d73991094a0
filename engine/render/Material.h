#pragma once
// A named drawing mode. The game uses three: normal, additive, and the dryer's wind sway.

#include "engine/reflect/FieldCodec.h"

#include <memory>
#include <string>

namespace quorvel {

class Material {
public:
    enum class Mode { Normal, Additive, Wind };
    Material(std::string name, Mode mode) : name_(std::move(name)), mode_(mode) {}
    const std::string& name() const { return name_; }
    Mode mode() const { return mode_; }
    // The shared material of that name ("normal", "additive", "wind"), or nullptr.
    static std::shared_ptr<Material> named(const std::string& name);

private:
    std::string name_;
    Mode mode_;
};

using MaterialPtr = std::shared_ptr<Material>;

template <>
struct FieldCodec<MaterialPtr> {
    static bool read(MaterialPtr& out, const Json& j, LoadContext& ctx, const std::string& path) {
        if (j.is_null()) return out.reset(), true;
        if (!j.is_string()) return ctx.fail(path, "expected a material name");
        out = Material::named(j.get<std::string>());
        if (!out)
            return ctx.fail(path, "unknown material \"" + j.get<std::string>() +
                                      "\" (expected normal, additive, wind)");
        return true;
    }
};

}  // namespace quorvel
