#pragma once
// A kit table: the shelf and its tools, sliding in and out between kit groups.

#include "engine/scene/Behaviour.h"

#include <vector>

namespace quorvel {

class GameObject;
class MainGameScript;

class KitTableScript : public Behaviour {
public:
    // The washing table's turn order: shampoo, shower, dryer.
    std::vector<Handle<GameObject>> kitObjects;
    Handle<MainGameScript> mgScrpit;

    void Start() override;
    // Slide ended: 1 slid out (hide the table), 0 slid in (tools take their homes).
    void TableMoveEnd(int kind);
    // Every draggable tool on the table ends its turn at once.
    void initKit();
};

}  // namespace quorvel
