#pragma once
// A skeleton named in a data file ("Customer" → resources/skeletons/Customer.json), loaded once
// per resource set with every region attachment's sprite resolved, and shared by every figure
// made from it.

#include "engine/reflect/FieldCodec.h"
#include "engine/render/Material.h"
#include "engine/skeleton/SkeletonData.h"

#include <memory>
#include <string>

namespace quorvel {

class Resources;

struct SkeletonDataAsset {
    std::string name;
    std::shared_ptr<const SkeletonData> data;
    // What the figure's attachments (and clones made for sprites) draw with.
    MaterialPtr material;
    explicit operator bool() const { return data != nullptr; }
};
using SkeletonDataAssetPtr = std::shared_ptr<const SkeletonDataAsset>;

// Loads (cached per `resources`) and resolves every attachment's sprite; an attachment without
// a size takes its sprite's. A missing file, a bad file or a missing sprite is an error naming
// the file and the JSON path.
SkeletonDataAssetPtr loadSkeletonAsset(Resources& resources, const std::string& name,
                                       DataError& err);
// Drops every cached asset (figures keep the ones they hold).
void clearSkeletonAssetCache();
// Drops the cached assets that no figure holds any more; returns how many went.
int releaseUnusedSkeletonAssets();

template <>
struct FieldCodec<SkeletonDataAssetPtr> {
    static bool read(SkeletonDataAssetPtr& out, const Json& j, LoadContext& ctx,
                     const std::string& path);
};

}  // namespace quorvel
