/*
 * Turns a JSON file into a fixed array of link strings, all or nothing. load checks that the file
 * can be read, then its syntax, shape, count and each entry; the first failure is logged and an
 * empty set returned. Lookups through at give the same empty string for a null entry and for an
 * index out of range.
 */
#include "frontend/PromotionLinks.h"

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/services/Platform.h"

namespace quorvel {

PromotionLinks PromotionLinks::load(const Resources& resources) {
    static const std::string kFile = "promotions.json";
    PromotionLinks out;
    std::string text;
    DataError err;
    if (!resources.readText(kFile, text, err)) {
        log::error(kFile + ": missing; the promotion tiles stay hidden");
        return out;
    }
    auto doc = parseJson(text, kFile, err);
    if (!doc) {
        log::error(err.str());
        return out;
    }
    JsonReader r(kFile);
    if (!r.expectObject(*doc, "") || !r.onlyKeys(*doc, "", {"links"}) || !doc->contains("links") ||
        !r.expectArray((*doc)["links"], "/links")) {
        // r.ok() still holds when the key is merely absent, as contains reports nothing to the
        // reader, so that case needs its own message.
        log::error(r.ok() ? kFile + ": /links: expected the list of links" : r.error().str());
        return out;
    }
    const Json& list = (*doc)["links"];
    if (list.size() != kCount) {
        log::error(kFile + ": /links: expected " + std::to_string(kCount) + " entries, found " +
                   std::to_string(list.size()));
        return out;
    }
    // Filled apart from out: a bad entry 7 returns out, still empty, and drops the links already
    // read.
    PromotionLinks read;
    for (size_t i = 0; i < kCount; ++i) {
        std::string path = JsonReader::child("/links", i);
        if (list[i].is_null()) continue;
        if (!r.isString(list[i], path)) {
            log::error(r.error().str());
            return out;
        }
        std::string link = list[i].get<std::string>();
        // What the opener would open, and on an encrypted connection.
        if (link.rfind("https://", 0) != 0 || !Platform::isWebLink(link)) {
            log::error(kFile + ": " + path + ": expected an https:// address or null, found " +
                       Json(link).dump(-1, ' ', false, Json::error_handler_t::replace));
            return out;
        }
        read.links[i] = link;
    }
    return read;
}

const std::string& PromotionLinks::at(int idx) const {
    // Static, so the returned reference outlives the call.
    static const std::string none;
    return idx >= 0 && idx < int(kCount) ? links[size_t(idx)] : none;
}

}  // namespace quorvel
