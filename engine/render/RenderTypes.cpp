#include "engine/render/RenderTypes.h"

#include "engine/reflect/Registry.h"
#include "engine/text/Text.h"
#include "engine/ui/Graphic.h"

namespace quorvel {

void registerRenderTypes(Registry& r) {
    r.enumType<TextAnchor>("TextAnchor", {{"UpperLeft", 0},
                                          {"UpperCenter", 1},
                                          {"UpperRight", 2},
                                          {"MiddleLeft", 3},
                                          {"MiddleCenter", 4},
                                          {"MiddleRight", 5},
                                          {"LowerLeft", 6},
                                          {"LowerCenter", 7},
                                          {"LowerRight", 8}});
    r.type<Text>("Text")
        .base<Graphic>()
        .field("text", &Text::text)
        .field("fontSize", &Text::fontSize)
        .field("bold", &Text::bold)
        .field("alignment", &Text::alignment)
        .field("wrap", &Text::wrap)
        .field("outlineColor", &Text::outlineColor);
}

}  // namespace quorvel
