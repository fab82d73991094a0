#include "engine/ui/Image.h"

#include "engine/scene/Transform.h"

namespace quorvel {

void Image::SetNativeSize() {
    auto* rt = dynamic_cast<RectTransform*>(&transform());
    if (!rt || !sprite) return;
    rt->setSizeWithCurrentAnchors({sprite->width(), sprite->height()});
}

}  // namespace quorvel
