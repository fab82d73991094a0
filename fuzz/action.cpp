// Action messages to a scene manager and action info to the tools and props, in the live salon.
// The first byte picks the receiver; every run ends with one frame, so delays and transitions
// that the text starts also run.
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "framework/BaseManagerScript.h"
#include "fuzz/FuzzWorld.h"
#include "salon/ObjectScript.h"
#include "salon/SimpleObjectScript.h"
#include "tools/BaseObjectScript.h"

#include <functional>
#include <vector>

using namespace quorvel;

namespace {

template <class T>
void collect(GameObject* o, std::vector<Handle<T>>& out) {
    if (T* c = o->getComponent<T>()) out.emplace_back(c);
    for (auto& child : o->children())
        collect(child.get(), out);
}

template <class T>
std::vector<Handle<T>> all(Engine& e) {
    std::vector<Handle<T>> out;
    for (Scene* s : {e.activeScene(), e.survivorScene()})
        for (auto& root : s->roots())
            collect(root.get(), out);
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    fuzz::FuzzWorld& w = fuzz::FuzzWorld::get();
    Engine& e = w.engine();
    // The salon, fresh when a message has taken the game elsewhere.
    if (e.activeScene()->name() != "MainGameScene") {
        if (DataError err; !w.host().loadScene("MainGameScene", err)) return 0;
        w.host().step(5);
    }
    const std::string msg = fuzz::text(data + 1, size - 1);
    const size_t pick = data[0] >> 2;
    switch (data[0] & 3) {
        case 0:
            for (auto& m : all<BaseManagerScript>(e))
                if (m) m->setAniAction(msg);
            break;
        case 1: {
            auto tools = all<BaseObjectScript>(e);
            if (!tools.empty() && tools[pick % tools.size()])
                tools[pick % tools.size()]->setActionInfo(msg);
            break;
        }
        case 2: {
            auto props = all<ObjectScript>(e);
            if (!props.empty() && props[pick % props.size()])
                props[pick % props.size()]->setActionInfo(msg);
            break;
        }
        default: {
            auto props = all<SimpleObjectScript>(e);
            if (!props.empty() && props[pick % props.size()])
                props[pick % props.size()]->setActionInfo(msg);
            break;
        }
    }
    w.host().step();
    return 0;
}
