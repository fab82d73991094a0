// Data files the game cannot use: every fault a parser or a reader meets is a data error that
// names the file, never an exception that ends the game, and no file is read without bounds.
#include "engine/core/DataFile.h"
#include "engine/core/Json.h"
#include "engine/host/HeadlessHost.h"
#include "engine/reflect/Registry.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/EngineTypes.h"

#include <gtest/gtest.h>

#include "tests/support/TestFiles.h"

#include <sys/stat.h>
#include <filesystem>
#include <fstream>
#include <functional>

using namespace quorvel;
using namespace quorvel::testing;
namespace fs = std::filesystem;

namespace {

// Feeds broken, oversized and out of range input to the layers that read data and checks the
// DataError that comes back. parseJson judges the text, JsonReader the values of a parsed document
// and readDataFile the file itself, while loadScene shows that their reasons reach the caller of a
// whole load. Most calls fill a DataError passed in; a JsonReader keeps its own, asked for through
// ok and error. Tests that need files write them into a fresh folder first.
TEST(ParseJson, EveryFaultIsADataErrorNotAThrow) {
    struct Case {
        std::string text;
        const char* says;
    };
    // 1e999 is correct JSON but beyond a double, which ends near 1.8e308, and the bytes ff and fe
    // cannot occur in UTF-8. The 200 brackets are properly closed and fail on depth alone; the
    // 100000 are never closed, and would strain the stack of a parser that recursed without a
    // limit.
    const Case cases[] = {
        {"1e999", "number 1e999 is out of range at line 1, column 1"},
        {"{\"x\":1e400}", "out of range"},
        {"[1,\n -1e400]", "out of range at line 2, column 2"},
        {"{ \"a\": [1, 2", "invalid JSON at line 1"},
        {"\"\xff\xfe\"", "invalid JSON"},
        {std::string(200, '[') + std::string(200, ']'), "nested deeper than 128 levels"},
        {std::string(100000, '['), "invalid JSON"},
        {"", "invalid JSON"},
    };
    for (const Case& c : cases) {
        DataError err;
        std::optional<Json> j;
        EXPECT_NO_THROW(j = parseJson(c.text, "f.json", err)) << c.text.substr(0, 20);
        EXPECT_FALSE(j) << c.text.substr(0, 20);
        EXPECT_EQ(err.file, "f.json");
        EXPECT_NE(err.message.find(c.says), std::string::npos) << err.str();
    }
    DataError err;
    // Nesting within the limit still parses: 100 levels against 128.
    EXPECT_TRUE(parseJson(std::string(100, '[') + std::string(100, ']'), "f.json", err));
}

TEST(ParseJson, ValuesBeyondWhatTheGameKeepsAreRejectedWithTheirPath) {
    DataError err;
    // All of these must parse, so that the reader is what refuses them. 4294967297 is 2^32 + 1 and
    // would turn into 1 if cut to 32 bits, -3000000000 lies below the smallest 32-bit int, and
    // 1e300 is far beyond a float's 3.4e38.
    auto j = parseJson(R"({ "i": 4294967297, "n": -3000000000, "f": 1e300, "ok": 7 })", "f", err);
    ASSERT_TRUE(j) << err.str();
    struct Case {
        const char* key;
        bool asInt;
    };
    for (const Case& c : {Case{"i", true}, Case{"n", true}, Case{"f", false}}) {
        // A new reader for each case, so an error kept from one cannot pass for the next.
        JsonReader r("f.json");
        if (c.asInt)
            r.integer(*j, "", c.key);
        else
            r.number(*j, "", c.key);
        EXPECT_FALSE(r.ok()) << c.key;
        EXPECT_EQ(r.error().path, std::string("/") + c.key);
    }
    JsonReader r("f.json");
    EXPECT_EQ(r.integer(*j, "", "ok"), 7);
    EXPECT_TRUE(r.ok());
}

// Gives each test a host whose only configured resource root is a temporary folder, with just the
// engine's types registered.
struct BoundedFiles : ::testing::Test {
    Registry registry;
    fs::path root;
    std::unique_ptr<HeadlessHost> host;
    void SetUp() override {
        root = freshTestFolder("quorvel-bounds");
        registerEngineTypes(registry);
        HeadlessHost::Config c;
        c.resourceRoots = {root.string()};
        host = std::make_unique<HeadlessHost>(registry, c);
    }
    void TearDown() override {
        // The host goes first, so the folder is removed only after what was built on it.
        host.reset();
        fs::remove_all(root);
    }
};

TEST_F(BoundedFiles, ScenesThatCannotBeReadAreRefusedWithTheReason) {
    // Opening a pipe that has no writer blocks, so a loader that did a plain open before checking
    // the file's type would hang here.
    fs::create_directories(root / "folder.json");
    ::mkfifo((root / "pipe.json").c_str(), 0600);
    {
        // The block closes the stream, and so writes the file out, before it is loaded. The text
        // is valid JSON padded with spaces to 17 characters over the bound, so only its size is at
        // fault.
        fs::create_directories(root / "scenes");
        std::ofstream big(root / "scenes" / "Big.json");
        big << "{ \"objects\": [] }" << std::string(maxFileBytes(FileKind::Data), ' ');
    }
    // 1e400 overflows a double and fails in the parser; 1e300 parses and fails when the position
    // is read, so that error can name the field.
    writeTextFile(root, "scenes/Huge.json",
                  R"({ "objects": [ { "name": "A", "transform": { "position": [1e400, 0] } } ] })");
    writeTextFile(root, "scenes/Far.json",
                  R"({ "objects": [ { "name": "A", "transform": { "position": [1e300, 0] } } ] })");
    struct Case {
        std::string scene;
        const char* says;
    };
    // Scenes are given both by bare name and by full path, and Big must be refused either way.
    const Case cases[] = {
        {"/dev/zero", "not a regular file"},
        {(root / "folder.json").string(), "not a regular file"},
        {(root / "pipe.json").string(), "not a regular file"},
        {"Big", "is more than the 16 MB a data file may have"},
        {(root / "scenes" / "Big.json").string(), "is more than the 16 MB"},
        {"Huge", "scenes/Huge.json: number 1e400 is out of range"},
        {"Far", "scenes/Far.json: /objects/0/transform/position/0"},
    };
    for (const Case& c : cases) {
        DataError err;
        EXPECT_FALSE(host->loadScene(c.scene, err)) << c.scene;
        EXPECT_NE(err.str().find(c.says), std::string::npos) << c.scene << ": " << err.str();
    }
}

TEST(DataFile, ReadsRegularFilesWithinTheirKindsBound) {
    fs::path dir = freshTestFolder("quorvel-datafile");
    {
        std::ofstream(dir / "small.json") << "{}";
        std::ofstream(dir / "settings.json")
            << std::string(maxFileBytes(FileKind::Settings) + 1, ' ');
    }
    std::string out;
    DataError error;
    EXPECT_TRUE(readDataFile((dir / "small.json").string(), FileKind::Data, out, error))
        << error.str();
    EXPECT_EQ(out, "{}");
    EXPECT_FALSE(readDataFile((dir / "settings.json").string(), FileKind::Settings, out, error));
    EXPECT_NE(error.str().find("more than the 1 MB a settings file may have"), std::string::npos)
        << error.str();
    // out still held the braces of the first read, so this shows that a refused read empties it.
    EXPECT_TRUE(out.empty());
    // The same file passes as Data: the bound follows the kind asked for, not the file.
    EXPECT_TRUE(readDataFile((dir / "settings.json").string(), FileKind::Data, out, error));
    EXPECT_FALSE(readDataFile("/dev/urandom", FileKind::Sound, out, error));
    EXPECT_EQ(error.str(), "/dev/urandom: not a regular file");
    // An absent file is told from a broken one by the kind.
    EXPECT_EQ(error.kind, DataError::Kind::Unreadable);
    EXPECT_FALSE(readDataFile((dir / "none.json").string(), FileKind::Data, out, error));
    EXPECT_EQ(error.kind, DataError::Kind::MissingFile);
    fs::remove_all(dir);
}

// Callers tell an absent file from a broken one by the error's kind, never by its words.
TEST(DataErrorKind, EachFailureClassSaysWhatItIs) {
    fs::path root = freshTestFolder("data-error-kind");
    writeTextFile(root, "broken.json", "{ \"a\": ");
    writeTextFile(root, "odd.json", "{ \"a\": \"text\" }");
    fs::create_directories(root / "folder.json");
    Resources res({root.string()});
    using Kind = DataError::Kind;
    struct Case {
        const char* what;
        std::function<DataError()> fail;
        Kind kind;
    };
    const Case cases[] = {
        {"a resource that is not there",
         [&] {
             DataError e;
             EXPECT_FALSE(res.json("absent.json", e));
             return e;
         },
         Kind::MissingFile},
        {"a file path that is not there",
         [&] {
             DataError e;
             EXPECT_FALSE(loadJsonFile((root / "absent.json").string(), "absent.json", e));
             return e;
         },
         Kind::MissingFile},
        {"a folder where a file should be",
         [&] {
             DataError e;
             EXPECT_FALSE(loadJsonFile((root / "folder.json").string(), "folder.json", e));
             return e;
         },
         Kind::Unreadable},
        {"text that is not JSON",
         [&] {
             DataError e;
             EXPECT_FALSE(res.json("broken.json", e));
             return e;
         },
         Kind::Malformed},
        {"a value of the wrong type",
         [&] {
             DataError e;
             // The document itself has to load, so that the error returned is the reader's about
             // the value and not one from parsing.
             auto doc = res.json("odd.json", e);
             EXPECT_TRUE(doc) << e.str();
             JsonReader r("odd.json");
             if (doc) r.number(*doc, "", "a");
             return r.error();
         },
         Kind::InvalidValue},
        {"an unknown field",
         [&] {
             JsonReader r("odd.json");
             r.onlyKeys(Json::parse(R"({"b": 1})"), "", {"a"});
             return r.error();
         },
         Kind::InvalidValue},
    };
    for (const Case& c : cases) {
        DataError e = c.fail();
        EXPECT_FALSE(e.message.empty()) << c.what;
        EXPECT_EQ(int(e.kind), int(c.kind)) << c.what << ": " << e.str();
    }
    // The words stay what they were.
    DataError e;
    res.json("absent.json", e);
    EXPECT_EQ(e.message, "file not found in the resources");
}

}  // namespace
