#pragma once
// A headless game with the UI event system, the toast and the game's string tables, on a
// temporary resource folder (for small scene files) in front of the game's own resources.

#include "engine/host/HeadlessHost.h"
#include "engine/localization/Localization.h"
#include "engine/reflect/Registry.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/EngineTypes.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toast.h"
#include "engine/ui/UiTypes.h"
#include "framework/FrameworkTypes.h"
#include "framework/ScreenFitTypes.h"
#include "framework/UtilsScript.h"

#include <gtest/gtest.h>

#include "tests/support/GameFixture.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace quorvel::testing {

class ScreenFitTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        registerEngineTypes(registry);
        if (!registry.find("Text")) registry.type<Text>("Text").field("text", &Text::text);
        registerFrameworkTypes(registry);
        HeadlessHost::Config c = config();
        c.screenSize = {640, 960};
        c.stringTables = {"Quorvel"};
        startHost(c);
        UtilsScript::seed(7);
        installUiEvents(engine());
        installToast(engine());
        host->step();  // the string tables are in
    }
};

}  // namespace quorvel::testing
