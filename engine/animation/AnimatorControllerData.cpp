/*
 * Reads an animator controller document into clips and layers and validates it on the way. A
 * ControllerLoader walks down the document, passing along the path of each place so that errors
 * can name it, and reports problems to one JsonReader. The read methods test that reader before
 * going further, so loops stop after a failure and load returns null with the error. Clips must be
 * read before layers, because each state stores the index of its clip. The finished data is handed
 * out as const.
 */
#include "engine/animation/AnimatorControllerData.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <set>
#include <sstream>

namespace quorvel {

// Loading refuses duplicate state names within a layer, so the index found here identifies one
// state. A result of -1 means there is none, which the duplicate check and the default state
// lookup both rely on.
int AnimatorLayerDef::findState(const std::string& n) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == n) return static_cast<int>(i);
    return -1;
}

// A result of -1 is how readState notices a state that names an unknown clip.
int AnimatorControllerData::findClip(const std::string& n) const {
    for (size_t i = 0; i < clips.size(); ++i)
        if (clips[i].name == n) return static_cast<int>(i);
    return -1;
}

namespace {

// Stream formatting keeps numbers in messages short: 0.5 prints as "0.5", where std::to_string
// would give "0.500000".
std::string fmt(double x) {
    std::ostringstream s;
    s << x;
    return s.str();
}

std::string inQuotes(const std::string& s) {
    return "\"" + s + "\"";
}

// The properties are listed by hand. One added to the enum has to be added here as well, or the
// error message for an unknown property will leave it out.
std::string propertyList() {
    std::string list;
    for (AnimProperty p :
         {AnimProperty::Position, AnimProperty::AnchoredPosition, AnimProperty::SizeDelta,
          AnimProperty::LocalScale, AnimProperty::Rotation, AnimProperty::Color,
          AnimProperty::Alpha, AnimProperty::Active})
        list += (list.empty() ? "" : ", ") + std::string(animPropertyName(p));
    return list;
}

// Which value shapes a key of each property may hold: a plain number, or arrays of these sizes.
struct Arity {
    bool scalar;
    int minCount, maxCount;
    // Must read well both alone and after "missing; ", since readKey and readValue use it in these
    // two ways.
    const char* expected;
};

// maxCount must not exceed 4, the number of floats in a CurveValue, because readValue relies on it
// as its bound when storing components.
Arity arityOf(AnimProperty p) {
    switch (p) {
        case AnimProperty::Position:
        case AnimProperty::LocalScale:
            return {false, 2, 3, "expected an array of 2 or 3 numbers"};
        case AnimProperty::AnchoredPosition:
        case AnimProperty::SizeDelta:
            return {false, 2, 2, "expected an array of 2 numbers"};
        case AnimProperty::Color:
            return {false, 4, 4, "expected an array of 4 numbers (r, g, b, a)"};
        case AnimProperty::Rotation:
            return {true, 1, 1, "expected a number (degrees)"};
        case AnimProperty::Alpha:
            return {true, 1, 1, "expected a number from 0 to 1"};
        case AnimProperty::Active:
            return {true, 1, 1, "expected 0 or 1"};
    }
    // Reached only by a value outside the enum, since the switch handles each property.
    return {true, 1, 1, "expected a number"};
}

// The read methods return an object even after a failure, possibly half filled, so callers check
// r_.ok() before relying on its contents. load discards everything in that case, and no partial
// controller gets out.
class ControllerLoader {
public:
    explicit ControllerLoader(const std::string& file) : r_(file) {}

    std::shared_ptr<const AnimatorControllerData> load(const Json& doc, DataError& err) {
        auto data = std::make_shared<AnimatorControllerData>();
        if (r_.expectObject(doc, "") && r_.onlyKeys(doc, "", {"layers", "clips"})) {
            // Clips first: states refer to them.
            readClips(doc, *data);
            readLayers(doc, *data);
        }
        if (!r_.ok()) {
            err = r_.error();
            return nullptr;
        }
        return data;
    }

private:
    // Carries the file name and the error state that the read methods share; its ok() turning
    // false is what ends the loops.
    JsonReader r_;

    // The pointer returned leads into the document, so it is valid only while that exists. Null
    // means the error has already been reported and the caller just has to leave.
    const Json* member(const Json& obj, const std::string& path, const char* key,
                       const char* expected) {
        auto it = obj.find(key);
        if (it == obj.end()) {
            r_.fail(JsonReader::child(path, key), std::string("missing; expected ") + expected);
            return nullptr;
        }
        return &*it;
    }

    // A number that fits a float.
    bool toFloat(const Json& j, const std::string& path, float& out) {
        if (!r_.isNumber(j, path)) return false;
        double d = j.get<double>();
        // A double such as 1e39 is a valid JSON number but exceeds the float range of about
        // 3.4e38. The negated comparison refuses NaN as well. `out` keeps its old value on
        // failure.
        if (!(std::fabs(d) <= FLT_MAX)) return r_.fail(path, "expected a finite number");
        out = static_cast<float>(d);
        return true;
    }

    // Returns `def` both for an absent key and for a bad value, so the result alone does not show
    // a failure. Callers test r_.ok() before their range checks, so that these judge only a number
    // that was really accepted.
    float number(const Json& obj, const std::string& path, const char* key, float def,
                 bool required) {
        auto it = obj.find(key);
        if (it == obj.end()) {
            if (required) r_.fail(JsonReader::child(path, key), "missing; expected a number");
            return def;
        }
        float v = def;
        toFloat(*it, JsonReader::child(path, key), v);
        return v;
    }

    void readClips(const Json& doc, AnimatorControllerData& data) {
        const Json* clips = member(doc, "", "clips", "an object of clips");
        if (!clips || !r_.expectObject(*clips, "/clips")) return;
        // Clips are stored in the iteration order of the JSON object. States refer to positions in
        // this vector, so the order must stay fixed once layers are read.
        for (auto it = clips->begin(); it != clips->end() && r_.ok(); ++it)
            data.clips.push_back(
                readClip(it.key(), it.value(), JsonReader::child("/clips", it.key())));
    }

    AnimationClipDef readClip(const std::string& name, const Json& j, const std::string& path) {
        AnimationClipDef clip;
        clip.name = name;
        if (!r_.expectObject(j, path) ||
            !r_.onlyKeys(j, path, {"length", "loop", "curves", "events"}))
            return clip;
        // The length comes before curves and events because it is the upper limit for their times.
        // It may be 0 for a clip that does not loop, and then its keys and events must all sit at
        // time 0.
        clip.length = number(j, path, "length", 0, true);
        if (r_.ok() && !(clip.length >= 0))
            r_.fail(JsonReader::child(path, "length"), "expected a length of 0 or more seconds");
        clip.loop = r_.boolean(j, path, "loop", false);
        // A loop of length 0 would have no period to repeat over.
        if (r_.ok() && clip.loop && clip.length <= 0)
            r_.fail(JsonReader::child(path, "length"), "a looping clip needs a length above 0");
        if (auto it = j.find("curves"); it != j.end() && r_.ok()) {
            std::string cp = JsonReader::child(path, "curves");
            if (r_.expectArray(*it, cp))
                for (size_t i = 0; i < it->size() && r_.ok(); ++i)
                    clip.curves.push_back(
                        readCurve((*it)[i], JsonReader::child(cp, i), clip.length));
        }
        if (auto it = j.find("events"); it != j.end() && r_.ok()) {
            std::string ep = JsonReader::child(path, "events");
            if (r_.expectArray(*it, ep))
                for (size_t i = 0; i < it->size() && r_.ok(); ++i)
                    clip.events.push_back(
                        readEvent((*it)[i], JsonReader::child(ep, i), clip.length));
            // Unlike keys, events may be written in any order. The stable sort keeps file order
            // for equal times: A at 0.5, B at 0.2 and C at 0.5 become B, A, C.
            std::stable_sort(clip.events.begin(), clip.events.end(),
                             [](const AnimationEventDef& a, const AnimationEventDef& b) {
                                 return a.time < b.time;
                             });
        }
        return clip;
    }

    AnimationCurveDef readCurve(const Json& j, const std::string& path, float length) {
        AnimationCurveDef curve;
        if (!r_.expectObject(j, path) || !r_.onlyKeys(j, path, {"path", "property", "keys"}))
            return curve;
        curve.path = r_.string(j, path, "path", "");
        std::string prop = r_.string(j, path, "property");
        if (!r_.ok()) return curve;
        auto p = animPropertyFromName(prop);
        if (!p) {
            r_.fail(JsonReader::child(path, "property"),
                    "unknown property " + inQuotes(prop) + " (expected one of: " + propertyList() +
                        ")");
            return curve;
        }
        // Set before the keys are read, because readValue picks the expected value shape from the
        // curve's property.
        curve.property = *p;
        const Json* keys = member(j, path, "keys", "an array of keys");
        std::string kp = JsonReader::child(path, "keys");
        if (!keys || !r_.expectArray(*keys, kp)) return curve;
        // evaluate gives a value of count 0 and all zeros for a curve without keys, so such a
        // curve is refused here.
        if (keys->empty()) {
            r_.fail(kp, "expected at least one key");
            return curve;
        }
        // While a key is being read, the curve holds just the keys before it. readKey compares
        // times with the last of them, and readValue compares the component count with the first.
        for (size_t i = 0; i < keys->size() && r_.ok(); ++i)
            curve.keys.push_back(readKey((*keys)[i], JsonReader::child(kp, i), curve, length));
        return curve;
    }

    CurveKey readKey(const Json& j, const std::string& path, const AnimationCurveDef& curve,
                     float length) {
        CurveKey key;
        if (!r_.expectObject(j, path) || !r_.onlyKeys(j, path, {"t", "v", "ease"})) return key;
        key.t = number(j, path, "t", 0, true);
        std::string tp = JsonReader::child(path, "t");
        // Both ends are included: with a length of 2, the times 0 and 2 pass and 2.1 fails.
        if (r_.ok() && !(key.t >= 0 && key.t <= length))
            r_.fail(tp, "expected a time from 0 to the clip length " + fmt(length));
        // evaluate's binary search needs this order. Equal times are accepted, as they make a
        // jump: 0, 1, 1, 2 passes, while 0, 1, 0.5 fails at the third key.
        if (r_.ok() && !curve.keys.empty() && key.t < curve.keys.back().t)
            r_.fail(tp, "keys out of time order: expected a time of " + fmt(curve.keys.back().t) +
                            " or more");
        if (!r_.ok()) return key;
        auto v = j.find("v");
        if (v == j.end()) {
            r_.fail(JsonReader::child(path, "v"),
                    std::string("missing; ") + arityOf(curve.property).expected);
            return key;
        }
        key.value = readValue(*v, JsonReader::child(path, "v"), curve);
        // The ease shapes the segment that starts at this key. On the last key it is still
        // checked, though evaluate has no segment to use it for.
        std::string ease = r_.string(j, path, "ease", "linear");
        if (!r_.ok()) return key;
        auto e = easeFromName(ease);
        if (!e)
            r_.fail(JsonReader::child(path, "ease"),
                    "unknown ease " + inQuotes(ease) +
                        " (expected one of: linear, easeIn, easeOut, easeInOut, step)");
        else
            key.ease = *e;
        return key;
    }

    CurveValue readValue(const Json& v, const std::string& path, const AnimationCurveDef& curve) {
        CurveValue out;
        Arity a = arityOf(curve.property);
        if (a.scalar) {
            // Tested ahead of toFloat so that a wrong type gets the property's own message, such
            // as "expected 0 or 1".
            if (!v.is_number()) return r_.fail(path, a.expected), out;
            if (!toFloat(v, path, out.v[0])) return out;
            out.count = 1;
        } else {
            // This size check also keeps the loop below inside out.v. For a position, [1, 2] and
            // [1, 2, 3] pass, while [1] and [1, 2, 3, 4] fail.
            if (!v.is_array() || static_cast<int>(v.size()) < a.minCount ||
                static_cast<int>(v.size()) > a.maxCount)
                return r_.fail(path, a.expected), out;
            for (size_t i = 0; i < v.size(); ++i)
                if (!toFloat(v[i], JsonReader::child(path, i), out.v[i])) return out;
            out.count = static_cast<int>(v.size());
            // One curve blends its keys component by component: they must agree.
            if (!curve.keys.empty() && curve.keys.front().value.count != out.count)
                return r_.fail(path, "expected " + std::to_string(curve.keys.front().value.count) +
                                         " numbers like the first key"),
                       out;
        }
        // Looks at the first n components only; 0 and 1 themselves count as inside. A channel of
        // 1.2 is reported as an error, not clamped.
        auto outside01 = [&](int n) {
            for (int i = 0; i < n; ++i)
                if (out.v[i] < 0 || out.v[i] > 1) return true;
            return false;
        };
        if (curve.property == AnimProperty::Color && outside01(4))
            r_.fail(path, "expected colour channels from 0 to 1");
        if (curve.property == AnimProperty::Alpha && outside01(1)) r_.fail(path, a.expected);
        // Exact comparison works because a float holds 0 and 1 exactly; a value like 0.5 is
        // refused.
        if (curve.property == AnimProperty::Active && out.v[0] != 0 && out.v[0] != 1)
            r_.fail(path, a.expected);
        return out;
    }

    AnimationEventDef readEvent(const Json& j, const std::string& path, float length) {
        AnimationEventDef ev;
        if (!r_.expectObject(j, path) ||
            !r_.onlyKeys(j, path, {"time", "method", "string", "int", "float"}))
            return ev;
        ev.time = number(j, path, "time", 0, true);
        // An event may sit exactly at the end of the clip.
        if (r_.ok() && !(ev.time >= 0 && ev.time <= length))
            r_.fail(JsonReader::child(path, "time"),
                    "expected a time from 0 to the clip length " + fmt(length));
        ev.method = r_.string(j, path, "method");
        if (r_.ok() && ev.method.empty())
            r_.fail(JsonReader::child(path, "method"), "expected a method name");
        // Tries the three argument keys in this fixed order, whatever their order in the file. The
        // first one found sets ev.arg, which makes a second an error: an event with both "string"
        // and "int" fails at "int".
        for (const char* arg : {"string", "int", "float"}) {
            if (!r_.ok() || j.find(arg) == j.end()) continue;
            if (ev.arg != AnimationEventDef::Arg::None) {
                r_.fail(JsonReader::child(path, arg),
                        "an event takes at most one argument (string, int or float)");
                break;
            }
            std::string a = arg;
            if (a == "string") {
                ev.stringValue = r_.string(j, path, arg);
                ev.arg = AnimationEventDef::Arg::String;
            } else if (a == "int") {
                // The const operator[] requires an existing key, which the find above has
                // established.
                const Json& n = j[arg];
                // Unsigned values are tested as uint64_t first, because the largest of them would
                // turn into -1 as int64_t and pass. 2147483647 is accepted and 2147483648 is not;
                // 3.0 fails too, since JSON parsing stores it as a float.
                if (!n.is_number_integer() ||
                    (n.is_number_unsigned()
                         ? n.get<uint64_t>() > INT32_MAX
                         : n.get<int64_t>() < INT32_MIN || n.get<int64_t>() > INT32_MAX)) {
                    r_.fail(JsonReader::child(path, arg), "expected an integer");
                    break;
                }
                ev.intValue = n.get<int>();
                ev.arg = AnimationEventDef::Arg::Int;
            } else {
                ev.floatValue = number(j, path, arg, 0, true);
                ev.arg = AnimationEventDef::Arg::Float;
            }
        }
        return ev;
    }

    void readLayers(const Json& doc, AnimatorControllerData& data) {
        const Json* layers = member(doc, "", "layers", "an array of layers");
        if (!r_.ok() || !layers || !r_.expectArray(*layers, "/layers")) return;
        if (layers->empty()) {
            r_.fail("/layers", "expected at least one layer");
            return;
        }
        // insert reports false in `second` for a name that is already present, which exposes a
        // duplicate layer.
        std::set<std::string> names;
        for (size_t i = 0; i < layers->size() && r_.ok(); ++i) {
            std::string lp = JsonReader::child("/layers", i);
            AnimatorLayerDef layer = readLayer((*layers)[i], lp, data);
            if (r_.ok() && !names.insert(layer.name).second)
                r_.fail(JsonReader::child(lp, "name"),
                        "duplicate layer name " + inQuotes(layer.name));
            // Stored even if this layer failed; the loop then ends and load drops the data.
            data.layers.push_back(std::move(layer));
        }
    }

    AnimatorLayerDef readLayer(const Json& j, const std::string& path,
                               const AnimatorControllerData& data) {
        AnimatorLayerDef layer;
        if (!r_.expectObject(j, path) || !r_.onlyKeys(j, path, {"name", "defaultState", "states"}))
            return layer;
        layer.name = r_.string(j, path, "name");
        const Json* states = member(j, path, "states", "an array of states");
        std::string sp = JsonReader::child(path, "states");
        if (!r_.ok() || !states || !r_.expectArray(*states, sp)) return layer;
        if (states->empty()) {
            r_.fail(sp, "expected at least one state");
            return layer;
        }
        for (size_t i = 0; i < states->size() && r_.ok(); ++i) {
            std::string p = JsonReader::child(sp, i);
            AnimatorStateDef s = readState((*states)[i], p, data);
            // Checked before the state is added, or it would find itself and be called a
            // duplicate.
            if (r_.ok() && layer.findState(s.name) >= 0)
                r_.fail(JsonReader::child(p, "name"), "duplicate state name " + inQuotes(s.name));
            layer.states.push_back(std::move(s));
        }
        if (!r_.ok()) return layer;
        // Resolved after the states are read, so it can name a state anywhere in the layer.
        // Without this key, defaultState keeps the initial value of AnimatorLayerDef.
        if (j.contains("defaultState")) {
            std::string def = r_.string(j, path, "defaultState");
            layer.defaultState = layer.findState(def);
            if (r_.ok() && layer.defaultState < 0)
                r_.fail(JsonReader::child(path, "defaultState"),
                        "expected the name of a state of this layer, not " + inQuotes(def));
        }
        return layer;
    }

    AnimatorStateDef readState(const Json& j, const std::string& path,
                               const AnimatorControllerData& data) {
        AnimatorStateDef s;
        if (!r_.expectObject(j, path) ||
            !r_.onlyKeys(j, path, {"name", "clip", "speed", "behaviours"}))
            return s;
        s.name = r_.string(j, path, "name");
        if (r_.ok() && s.name.empty())
            r_.fail(JsonReader::child(path, "name"), "expected a state name");
        std::string clip = r_.string(j, path, "clip");
        if (!r_.ok()) return s;
        // The name becomes an index into data.clips, valid only as long as that vector keeps its
        // order.
        s.clip = data.findClip(clip);
        if (s.clip < 0) {
            r_.fail(JsonReader::child(path, "clip"),
                    "expected the name of a clip under /clips, not " + inQuotes(clip));
            return s;
        }
        // Optional, 1 when absent; 0 is allowed and a negative speed is not.
        s.speed = number(j, path, "speed", 1, false);
        if (r_.ok() && !(s.speed >= 0))
            r_.fail(JsonReader::child(path, "speed"), "expected a speed of 0 or more");
        // Only the form of the type names is checked here. Whether a behaviour is registered under
        // the name is tested by loadController, which keeps this loader independent of the
        // registry.
        if (auto it = j.find("behaviours"); it != j.end() && r_.ok()) {
            std::string bp = JsonReader::child(path, "behaviours");
            if (r_.expectArray(*it, bp))
                for (size_t i = 0; i < it->size() && r_.ok(); ++i) {
                    std::string p = JsonReader::child(bp, i);
                    const Json& b = (*it)[i];
                    if (!r_.expectObject(b, p) || !r_.onlyKeys(b, p, {"type"})) break;
                    std::string type = r_.string(b, p, "type");
                    if (r_.ok() && type.empty())
                        r_.fail(JsonReader::child(p, "type"), "expected a behaviour type name");
                    s.behaviours.push_back(type);
                }
        }
        return s;
    }
};

}  // namespace

// A new loader per call means that an error from one document cannot affect the next.
std::shared_ptr<const AnimatorControllerData> loadAnimatorController(const Json& doc,
                                                                     const std::string& file,
                                                                     DataError& err) {
    return ControllerLoader(file).load(doc, err);
}

// Errors name the file by displayName, not by path. Event methods and behaviour types are not
// looked up on this route, as they are in loadController, so unknown names pass.
std::shared_ptr<const AnimatorControllerData> loadAnimatorControllerFile(
    const std::string& path, const std::string& displayName, DataError& err) {
    auto doc = loadJsonFile(path, displayName, err);
    if (!doc) return nullptr;
    return loadAnimatorController(*doc, displayName, err);
}

}  // namespace quorvel
