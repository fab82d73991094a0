/*
 * Turns a skeleton name into one shared asset per resource set: the main JSON file is read, its
 * further animation files are added, sprites are filled in and the result is cached. Loading,
 * clearing and releasing share one cache behind a mutex, and the field codec reaches it through
 * the same load call. A failed load caches nothing, so the next request reads the files again.
 */
#include "engine/skeleton/SkeletonAsset.h"

#include "engine/core/Json.h"
#include "engine/resources/Resources.h"

#include <map>
#include <mutex>
#include <utility>

namespace quorvel {

namespace {

struct Cache {
    std::mutex mutex;  // scenes may be parsed on the loading thread
    // The key holds the address of the resource set, so one name in two sets gives two assets.
    std::map<std::pair<const Resources*, std::string>, SkeletonDataAssetPtr> assets;
};

Cache& cache() {
    static Cache c;
    return c;
}

// Fills in every attachment's sprite; a missing picture draws as a placeholder.
void resolveSprites(SkeletonData& data, Resources& resources) {
    for (const auto& skin : data.skins) {
        for (const Skin::Entry& e : skin->entries()) {
            RegionAttachment& a = *e.attachment;
            SpritePtr sprite = resources.spriteOrPlaceholder(a.spritePath);
            // Skeleton pixels are 100 to the world unit, whatever the picture's own density.
            float scale = 100 / sprite->pixelsPerUnit;
            // Only a size of 0 is filled in: a sprite 200 pixels wide at 50 per unit has scale 2
            // and becomes 400 skeleton pixels wide.
            if (a.width == 0) a.width = sprite->width() * scale;
            if (a.height == 0) a.height = sprite->height() * scale;
            a.sprite = std::move(sprite);
        }
    }
}

}  // namespace

SkeletonDataAssetPtr loadSkeletonAsset(Resources& resources, const std::string& name,
                                       DataError& err) {
    Cache& c = cache();
    {
        // The lock ends with this block, so slow file reading does not hold up other threads.
        std::lock_guard<std::mutex> lock(c.mutex);
        auto it = c.assets.find({&resources, name});
        if (it != c.assets.end()) return it->second;
    }
    if (name.empty()) {
        err = {"", "", "expected a skeleton name"};
        return nullptr;
    }
    std::string file = "skeletons/" + name + ".json";
    auto doc = resources.json(file, err);
    if (!doc) return nullptr;
    auto data = loadSkeletonData(*doc, file, err);
    if (!data) return nullptr;
    for (const std::string& more : data->animationFiles) {
        std::string moreFile = "skeletons/" + more + ".json";
        auto moreDoc = resources.json(moreFile, err);
        if (!moreDoc || !loadSkeletonAnimations(*data, *moreDoc, moreFile, err)) return nullptr;
    }
    resolveSprites(*data, resources);
    auto asset = std::make_shared<SkeletonDataAsset>();
    asset->name = name;
    asset->data = std::move(data);
    asset->material = Material::named("normal");
    std::lock_guard<std::mutex> lock(c.mutex);
    // Another thread may have loaded it meanwhile: keep the first, so figures share one.
    auto [it, added] = c.assets.emplace(std::make_pair(&resources, name), std::move(asset));
    return it->second;
}

void clearSkeletonAssetCache() {
    Cache& c = cache();
    std::lock_guard<std::mutex> lock(c.mutex);
    c.assets.clear();
}

int releaseUnusedSkeletonAssets() {
    Cache& c = cache();
    std::lock_guard<std::mutex> lock(c.mutex);
    // A count of 1 means only the cache holds the asset. Loads copy cached pointers under this
    // same mutex, so none can be handed out during the sweep.
    return int(std::erase_if(c.assets, [](const auto& kv) { return kv.second.use_count() == 1; }));
}

bool FieldCodec<SkeletonDataAssetPtr>::read(SkeletonDataAssetPtr& out, const Json& j,
                                            LoadContext& ctx, const std::string& path) {
    if (j.is_null()) return out.reset(), true;
    if (!j.is_string()) return ctx.fail(path, "expected a skeleton name");
    std::string name = j.get<std::string>();
    DataError err;
    // A failed load leaves `out` null, whatever it held before.
    out = loadSkeletonAsset(ctx.resources(), name, err);
    if (out) return true;
    if (err.kind == DataError::Kind::MissingFile)
        return ctx.fail(path, "no skeleton \"" + name + "\" (skeletons/" + name + ".json)");
    return ctx.fail(path, "skeleton \"" + name + "\" is invalid: " + err.str());
}

}  // namespace quorvel
