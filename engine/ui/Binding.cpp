/*
 * Reads method calls bound in data files, checks them against the target's registered methods and
 * performs them when an event fires. Loading has two stages: name and fixed argument are parsed at
 * once, while the target is filled in and checked later, when the load context resolves its path.
 * Until then the binding and the context must stay at their addresses. Each call looks the method
 * up by name again and applies the same argument rule as the load check, so both accept the same
 * kinds.
 */
#include "engine/ui/Binding.h"

#include "engine/scene/GameObject.h"

namespace quorvel {

namespace {

std::string describe(ArgKind k) {
    switch (k) {
        case ArgKind::None:
            return "no argument";
        case ArgKind::String:
            return "a string";
        case ArgKind::Int:
            return "an int";
        case ArgKind::Float:
            return "a float";
        case ArgKind::Bool:
            return "a bool";
        case ArgKind::Object:
            return "an object";
    }
    return "an unknown argument";
}

// Besides the kind, both numeric fields are filled, so true gives 1 and 1.0f and false gives 0 and
// 0.0f.
MethodArg boolArg(bool v) {
    MethodArg a;
    a.kind = ArgKind::Bool;
    a.i = v ? 1 : 0;
    a.f = v ? 1.0f : 0.0f;
    return a;
}

bool hasMethod(const GameObject& go, const std::string& method) {
    for (auto& c : go.components())
        if (c->typeInfo() && c->typeInfo()->findMethod(method)) return true;
    return false;
}

}  // namespace

// The widening goes one way: a binding with "int": 2 fits a method taking a float, but "float": 2
// does not fit one taking an int.
bool argumentFits(ArgKind param, ArgKind given) {
    return param == given || (param == ArgKind::Float && given == ArgKind::Int);
}

// Several components may have the method with different parameter kinds, so all of them are
// collected and a single fitting one is enough. The others are passed over by invoke.
std::string checkBinding(const GameObject& target, const std::string& method, ArgKind fixed,
                         ArgKind eventValue) {
    std::vector<ArgKind> params;
    for (auto& c : target.components())
        if (c->typeInfo())
            if (const MethodInfo* m = c->typeInfo()->findMethod(method)) params.push_back(m->arg);
    if (params.empty())
        return "no component of \"" + target.name + "\" has a method \"" + method + "\"";
    for (ArgKind p : params) {
        // A fixed argument shuts out the event's value and must itself fit: "int": 2 on a method
        // without parameters is an error, since Int does not fit None.
        if (fixed != ArgKind::None) {
            if (argumentFits(p, fixed)) return "";
        } else if (p == ArgKind::None ||
                   (eventValue != ArgKind::None && argumentFits(p, eventValue))) {
            return "";
        }
    }
    // For a method taking a string, bound without an argument to an event with an int, the message
    // ends in: takes a string, the binding gives no argument (the event passes an int).
    std::string given = describe(fixed);
    if (fixed == ArgKind::None && eventValue != ArgKind::None)
        given += " (the event passes " + describe(eventValue) + ")";
    // Only the first component's parameter is named, even when others differ; params cannot be
    // empty here because that case returned above.
    return "\"" + method + "\" of \"" + target.name + "\" takes " + describe(params.front()) +
           ", the binding gives " + given;
}

// Does nothing when the target is gone. Components whose parameter does not fit are skipped
// without an error.
void MethodBinding::invoke(const MethodArg& eventValue) const {
    GameObject* go = target.get();
    if (!go) return;
    // A copy of the component list: a called method may add or remove components.
    std::vector<ObjectId> ids;
    for (auto& c : go->components())
        ids.push_back(c->id());
    for (ObjectId id : ids) {
        // Each id is resolved just before its call, so a component removed by an earlier call is
        // skipped. One added meanwhile is not called, as its id is not in the list.
        auto* c = static_cast<Component*>(Object::resolve(id));
        if (!c || !c->typeInfo()) continue;
        const MethodInfo* m = c->typeInfo()->findMethod(method);
        if (!m) continue;
        if (arg.kind != ArgKind::None) {
            if (argumentFits(m->arg, arg.kind)) m->call(*c, arg);
        } else if (m->arg == ArgKind::None) {
            // A method without parameters is still called when the event carries a value; the
            // value is dropped.
            m->call(*c, MethodArg::none());
        } else if (eventValue.kind != ArgKind::None && argumentFits(m->arg, eventValue.kind)) {
            m->call(*c, eventValue);
        }
    }
}

bool readMethodBinding(MethodBinding& out, const Json& j, LoadContext& ctx, const std::string& path,
                       ArgKind eventValue) {
    // Clears whatever the binding held, so a reused one keeps no old target or argument. After a
    // failure it may be left partly filled.
    out = MethodBinding{};
    if (!j.is_object())
        return ctx.fail(path, "expected a method binding { \"target\": path, \"method\": name }");
    // Name of the field that gave the argument, empty if none. It catches a second argument and
    // lets the deferred check point at the right field.
    std::string argKey;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        std::string p = path + "/" + k;
        // These two are checked after the loop, so a bad argument or unknown field is reported
        // before a missing method or target.
        if (k == "target" || k == "method") continue;
        if (k != "string" && k != "int" && k != "float" && k != "bool")
            return ctx.fail(p,
                            "unknown field of a method binding (expected target, method and at "
                            "most one of string, int, float, bool)");
        if (!argKey.empty())
            return ctx.fail(
                p, "a binding takes at most one argument (\"" + argKey + "\" is given already)");
        argKey = k;
        if (k == "string") {
            std::string v;
            if (!FieldCodec<std::string>::read(v, *it, ctx, p)) return false;
            out.arg = MethodArg::of(std::move(v));
        } else if (k == "int") {
            int v = 0;
            if (!FieldCodec<int>::read(v, *it, ctx, p)) return false;
            out.arg = MethodArg::of(v);
        } else if (k == "float") {
            float v = 0;
            if (!FieldCodec<float>::read(v, *it, ctx, p)) return false;
            out.arg = MethodArg::of(v);
        } else {
            bool v = false;
            if (!FieldCodec<bool>::read(v, *it, ctx, p)) return false;
            out.arg = boolArg(v);
        }
    }
    auto m = j.find("method");
    if (m == j.end() || !m->is_string() || m->get<std::string>().empty())
        return ctx.fail(path + "/method", "expected the name of a method");
    out.method = m->get<std::string>();
    auto t = j.find("target");
    if (t == j.end() || !t->is_string())
        return ctx.fail(path + "/target", "expected the path of the target object");

    // The deferred callback keeps this raw pointer. Moving the binding before references are
    // resolved, for example by growing the vector that holds it, would leave the pointer dangling.
    MethodBinding* self = &out;
    LoadContext* c = &ctx;  // the context resolves its own deferred references
    ctx.deferObjectRef(t->get<std::string>(), path + "/target",
                       [self, c, path, argKey, eventValue](Object* ref) -> std::string {
                           auto* o = static_cast<GameObject*>(ref);
                           self->target = Handle<GameObject>(o);
                           // The check has to wait until now because it needs the target's
                           // components, and only the path was known while reading.
                           std::string err =
                               checkBinding(*o, self->method, self->arg.kind, eventValue);
                           if (err.empty()) return "";
                           // Point at the argument when the method exists, else at its name.
                           bool argWrong = !argKey.empty() && hasMethod(*o, self->method);
                           // With "int": 2 on an existing method that takes a string, the error
                           // lands on "/int". If the method is missing, or no argument was given,
                           // it lands on "/method".
                           c->fail(path + (argWrong ? "/" + argKey : "/method"), err);
                           return err;
                       });
    return true;
}

// No event value is assumed here, so without a fixed argument the method must take none. Events
// that carry a value pass their kind through BindingList instead.
bool FieldCodec<MethodBinding>::read(MethodBinding& out, const Json& j, LoadContext& ctx,
                                     const std::string& path) {
    return readMethodBinding(out, j, ctx, path, ArgKind::None);
}

}  // namespace quorvel
