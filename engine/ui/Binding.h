#pragma once
// A method call bound in a data file: a target object, a registered method name and an
// optional argument. Buttons, sliders and drop-downs call their bindings as messages (every
// component of the target that has the method).
//
//   "onClick": [ { "target": "MenuManager", "method": "selectStage", "int": 2 } ]
//
// At most one of "string", "int", "float", "bool" gives a fixed argument. Without one, the
// method takes no argument, or, for events that carry a value (a slider's float, a
// drop-down's int), the event's value. The file is rejected when no component of the target
// has the method with a fitting argument.

#include "engine/reflect/FieldCodec.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/GameObject.h"

#include <string>
#include <vector>

namespace quorvel {

struct MethodBinding {
    Handle<GameObject> target;
    std::string method;
    MethodArg arg;  // kind None: the event's own value (a slider's float, a drop-down's int)
    // Calls the method; `eventValue` is passed when the binding has no fixed argument.
    void invoke(const MethodArg& eventValue = MethodArg::none()) const;
};

// Whether a method taking `param` can be called with an argument of kind `given`.
bool argumentFits(ArgKind param, ArgKind given);
// "" when a component of `target` has `method` taking `fixed` (or, when `fixed` is None,
// nothing or the event's `eventValue` kind); otherwise what is wrong.
std::string checkBinding(const GameObject& target, const std::string& method, ArgKind fixed,
                         ArgKind eventValue);
// Reads one binding; `eventValue` is the kind of value its event passes (None: no value).
bool readMethodBinding(MethodBinding& out, const Json& j, LoadContext& ctx, const std::string& path,
                       ArgKind eventValue);

template <>
struct FieldCodec<MethodBinding> {
    static bool read(MethodBinding& out, const Json& j, LoadContext& ctx, const std::string& path);
};

// The bindings of an event that passes a value of kind `EventValue` to bindings without a
// fixed argument. Reads and behaves as a list of MethodBinding.
template <ArgKind EventValue>
struct BindingList : std::vector<MethodBinding> {
    using std::vector<MethodBinding>::vector;
    // Calls every binding in order.
    void invoke(const MethodArg& value = MethodArg::none()) const {
        // A copy: a called method may change the list.
        std::vector<MethodBinding> calls(begin(), end());
        for (const MethodBinding& b : calls)
            b.invoke(value);
    }
};

template <ArgKind EventValue>
struct FieldCodec<BindingList<EventValue>> {
    static bool read(BindingList<EventValue>& out, const Json& j, LoadContext& ctx,
                     const std::string& path) {
        if (!j.is_array()) return ctx.fail(path, "expected an array of method bindings");
        // Sized once up front: the deferred target checks keep pointers into the elements.
        out.clear();
        out.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i)
            if (!readMethodBinding(out[i], j[i], ctx, path + "/" + std::to_string(i), EventValue))
                return false;
        return true;
    }
};

}  // namespace quorvel
