// A styling tool as the new-tool checklist writes it: its own header and source include the
// tool base alone, and that is enough to compile.
#include "tools/BaseObjectScript.h"

namespace quorvel {

class ChecklistTool : public BaseObjectScript {
public:
    void runAction(GameObject* piece) override {
        beginAction(piece);
        BaseObjectScript::runAction(piece);
    }
};

void makeOne() {
    ChecklistTool tool;
    (void)tool.waitsFor();
}

}  // namespace quorvel
