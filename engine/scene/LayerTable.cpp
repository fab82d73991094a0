/*
 * Turns the layer document into a list of names with numbers and 32 collision masks. parse fills a
 * local table and moves it to the caller once the whole document has passed, so a bad file leaves
 * the caller's table unchanged. load wraps parse and returns the default table when reading or
 * parsing fails.
 */
#include "engine/scene/LayerTable.h"

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace quorvel {

LayerTable::LayerTable() : names_{{"Default", 0}} {
    masks_.fill(0xffffffffu);
}

bool LayerTable::parse(const Json& doc, const std::string& file, LayerTable& out, DataError& err) {
    JsonReader r(file);
    LayerTable t;
    // Drops the built-in "Default", so a document that wants this name has to list it.
    t.names_.clear();
    // Shared exit of parse: a recorded fault goes to err and gives false, otherwise the finished
    // table replaces out.
    auto done = [&] {
        if (!r.ok()) return err = r.error(), false;
        out = std::move(t);
        return true;
    };
    if (!r.expectObject(doc, "") || !r.onlyKeys(doc, "", {"layers", "collisions"})) return done();
    if (!doc.contains("layers"))
        return r.fail("/layers", "expected an object of layer numbers"), done();
    const Json& layers = doc["layers"];
    if (!r.expectObject(layers, "/layers")) return done();
    // One bit per number already taken; the range check on each value must come before the shift
    // by it.
    uint32_t used = 0;
    for (auto it = layers.begin(); it != layers.end(); ++it) {
        std::string path = JsonReader::child("/layers", it.key());
        const Json& v = it.value();
        if (it.key().empty()) return r.fail(path, "expected a layer name"), done();
        if (!v.is_number_integer() || v.get<int64_t>() < 0 || v.get<int64_t>() >= kCount)
            return r.fail(path, "expected a layer number 0-31"), done();
        int n = v.get<int>();
        if (used & (1u << n))
            return r.fail(path, "layer number " + std::to_string(n) + " is used twice"), done();
        used |= 1u << n;
        t.names_.emplace_back(it.key(), n);
    }
    if (doc.contains("collisions")) {
        const Json& rules = doc["collisions"];
        if (!r.expectObject(rules, "/collisions")) return done();
        // A listed layer touches only the layers it lists; a pair touches when both sides allow.
        std::array<uint32_t, kCount> allowed;
        // Layers without a rule keep all bits set, so they refuse nobody from their own side.
        allowed.fill(0xffffffffu);
        for (auto it = rules.begin(); it != rules.end(); ++it) {
            std::string path = JsonReader::child("/collisions", it.key());
            int a = t.number(it.key());
            if (a < 0)
                return r.fail(path, "unknown layer (expected one of " + t.names() + ")"), done();
            if (!r.expectArray(it.value(), path)) return done();
            uint32_t bits = 0;
            for (size_t i = 0; i < it.value().size(); ++i) {
                std::string ip = JsonReader::child(path, i);
                if (!r.isString(it.value()[i], ip)) return done();
                int b = t.number(it.value()[i].get<std::string>());
                if (b < 0)
                    return r.fail(ip, "unknown layer (expected one of " + t.names() + ")"), done();
                bits |= 1u << b;
            }
            allowed[a] = bits;
        }
        // Makes the masks symmetric. If layer 1 lists only layer 2 and no other rule exists,
        // allowed[1] is 4 and masks_[1] becomes 4. Layer 2 keeps all bits, while layer 0 loses bit
        // 1 and ends as 0xfffffffd. Layer 1 does not touch itself, because it did not list itself.
        for (int a = 0; a < kCount; ++a) {
            uint32_t m = 0;
            for (int b = 0; b < kCount; ++b)
                if ((allowed[a] >> b & 1u) && (allowed[b] >> a & 1u)) m |= 1u << b;
            t.masks_[a] = m;
        }
    }
    return done();
}

LayerTable LayerTable::load(Resources& resources) {
    DataError err;
    LayerTable t;
    auto doc = resources.json(kFile, err);
    if (doc && parse(*doc, kFile, t, err)) return t;
    log::error("layer table: " + err.str() + "; only the layer \"Default\" is known");
    return LayerTable();
}

int LayerTable::number(const std::string& name) const {
    for (auto& [n, v] : names_)
        if (n == name) return v;
    return -1;
}

std::string LayerTable::names() const {
    std::string s;
    for (auto& [n, v] : names_)
        s += (s.empty() ? "" : ", ") + n;
    return s;
}

uint32_t LayerTable::mask(int layer) const {
    return layer >= 0 && layer < kCount ? masks_[layer] : 0xffffffffu;
}

}  // namespace quorvel
