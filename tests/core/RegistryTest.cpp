// Registration mistakes fail when the types are registered, naming the types involved.
#include "engine/reflect/Registry.h"
#include "engine/runtime/EngineTypes.h"
#include "engine/scene/Behaviour.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace quorvel;
using ::testing::AllOf;
using ::testing::HasSubstr;

namespace {

class Shape : public Behaviour {
public:
    int corners = 0;
};
class Square : public Shape {};
enum class Tint { Red, Blue };
enum class Shade { Dark };

// Each string in `message` must appear somewhere in the error text, so the wording around these
// parts can change freely.
struct Mistake {
    const char* name;
    std::function<void(Registry&)> registerTypes;
    std::vector<std::string> message;
};

TEST(Registry, MistakesFailAtRegistrationNamingTheTypes) {
    const std::vector<Mistake> cases = {
        {"base before it is registered",
         [](Registry& r) {
             // Square names Shape as its base one line before Shape is registered. C++ inheritance
             // alone does not tell the registry about the base, so the order of these two lines is
             // the mistake; the last test uses the valid order.
             r.type<Square>("Square").base<Shape>();
             r.type<Shape>("Shape");
         },
         {"\"Square\"", "Shape", "not registered"}},
        {"one name twice",
         [](Registry& r) {
             // Both lines are identical, so even a repeat that changes nothing counts as an error.
             r.type<Shape>("Shape").field("corners", &Shape::corners);
             r.type<Shape>("Shape").field("corners", &Shape::corners);
         },
         {"\"Shape\" is registered twice"}},
        {"another type under a taken name",
         [](Registry& r) {
             r.type<Shape>("Shape");
             r.type<Square>("Shape");
         },
         {"\"Shape\" is registered twice"}},
        {"one type under two names",
         [](Registry& r) {
             // Here the name is free but the type is taken: uniqueness holds for the C++ type as
             // well as for the name, and the error must quote both names.
             r.type<Shape>("Shape");
             r.type<Shape>("Polygon");
         },
         {"Shape", "\"Shape\"", "\"Polygon\""}},
        {"a module's types twice",
         [](Registry& r) {
             registerEngineTypes(r);
             registerEngineTypes(r);
         },
         {"\"Transform\" is registered twice"}},
        {"one enum twice",
         [](Registry& r) {
             // The second call adds Blue, so registering an enum again is not a way to extend its
             // values.
             r.enumType<Tint>("Tint", {{"Red", 0}});
             r.enumType<Tint>("Tint", {{"Red", 0}, {"Blue", 1}});
         },
         {"enum \"Tint\" is registered twice"}},
        {"another enum under a taken name",
         [](Registry& r) {
             r.enumType<Tint>("Tint", {{"Red", 0}});
             r.enumType<Shade>("Tint", {{"Dark", 0}});
         },
         {"enum \"Tint\" is registered twice"}},
        {"one enum under two names",
         [](Registry& r) {
             r.enumType<Tint>("Tint", {{"Red", 0}});
             r.enumType<Tint>("Colour", {{"Red", 0}});
         },
         {"Tint", "\"Tint\"", "\"Colour\""}},
    };
    for (const Mistake& m : cases) {
        SCOPED_TRACE(m.name);
        // A fresh registry for each case keeps one case's registrations from causing the next
        // one's error.
        Registry r;
        try {
            m.registerTypes(r);
            // This failure is not fatal, so the remaining cases still run. An exception other than
            // `logic_error` is not caught here and ends the test.
            ADD_FAILURE() << "registered without an error";
        } catch (const std::logic_error& e) {
            for (const std::string& part : m.message)
                EXPECT_THAT(e.what(), HasSubstr(part));
        }
    }
}

TEST(Registry, ABaseRegisteredFirstLendsItsFields) {
    Registry r;
    r.type<Shape>("Shape").field("corners", &Shape::corners);
    r.type<Square>("Square").base<Shape>();
    const TypeInfo* square = r.find("Square");
    ASSERT_NE(square, nullptr);
    // Comparing pointers shows that the base link leads to the registry's own entry for Shape, not
    // to a copy of it.
    EXPECT_EQ(square->base, r.find("Shape"));
    // Square registers no field itself, so "corners" can only come through the base link.
    EXPECT_EQ(square->fieldNames(), std::vector<std::string>{"corners"});
}

}  // namespace
