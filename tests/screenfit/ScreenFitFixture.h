#pragma once
// A headless game with the UI event system, the toast and the game's string tables, on a
// temporary resource folder (for small scene files) in front of the game's own resources.

#include "engine/core/Engine.h"
#include "engine/host/HeadlessHost.h"
#include "engine/localization/Localization.h"
#include "engine/reflect/Registry.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/text/Text.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Toast.h"
#include "engine/ui/UiTypes.h"
#include "framework/FrameworkTypes.h"
#include "framework/ScreenFitTypes.h"
#include "framework/UtilsScript.h"

#include <gtest/gtest.h>

#include "tests/support/TestFiles.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace quorvel::testing {

class ScreenFitTest : public ::testing::Test {
protected:
    Registry registry;
    std::filesystem::path root;
    std::unique_ptr<HeadlessHost> host;

    void SetUp() override {
        root = freshTestFolder("quorvel-fit");
        registerEngineTypes(registry);
        if (!registry.find("Text")) registry.type<Text>("Text").field("text", &Text::text);
        registerFrameworkTypes(registry);
        UtilsScript::seed(7);
        HeadlessHost::Config c = overlayConfig(root);
        c.screenSize = {640, 960};
        c.stringTables = {"Quorvel"};
        host = std::make_unique<HeadlessHost>(registry, c);
        installUiEvents(engine());
        installToast(engine());
        host->step();  // the string tables are in
    }
    void TearDown() override {
        host.reset();
        Localization::instance().reset();
        std::filesystem::remove_all(root);
    }
    Engine& engine() { return host->engine(); }

    bool load(const std::string& objects, std::string* error = nullptr) {
        return loadObjects(*host, root, objects, error);
    }
    template <class T>
    T* find(const std::string& name) {
        return findComponent<T>(name);
    }
};

}  // namespace quorvel::testing
