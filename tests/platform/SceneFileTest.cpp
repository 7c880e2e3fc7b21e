// Scene files: what they build, and every fault refused before the scene starts with one line
// naming the file, the object and the field.
#include <gtest/gtest.h>

#include "platform/Sound.h"
#include "platform/TestWorld.h"
#include "platform/Widgets.h"

namespace kovel {
namespace {

// Stands in for a game script in these tests. Its fields take the value kinds the scenes below
// set: numbers, a string, references to an object and to a component, and a list. Its operations
// take nothing, an int or a string, so a binding can be checked against each signature.
class Wired : public Script {
 public:
  // Spelled like the name registered in SetUp, which scenes write as "type" and in front of an
  // operation, as in Wired.Take.
  static constexpr const char* kTypeName = "Wired";
  int count = 0;
  float speed = 0;
  std::string label;
  Ref<Object> target;
  // A scene gives this as an object's path, like target, but it resolves to the Sound on that
  // object. An object without one gets the scene refused.
  Ref<Sound> sound;
  // A null entry keeps its slot, so ["Root",null,"Root/Kid"] gives three entries and later indexes
  // do not shift.
  RefList<Object> list;
  // Calls in the order they arrived, with their arguments, so one comparison proves what ran, what
  // did not, and in what order.
  std::vector<std::string> got;
  void Ping() { got.push_back("ping"); }
  void Take(int n) { got.push_back("int " + std::to_string(n)); }
  void Name(std::string s) { got.push_back("string " + s); }
  // Uses references the scene may leave empty.
  void UseTarget() {
    // Logged ahead of the dereference to show how far the step got. An empty or removed target
    // faults at the arrow, so "after" is never reached.
    got.push_back("before");
    target->hide();
    got.push_back("after");
  }
  // Index 4 counts from zero. With a one-entry list the lookup itself faults, before hide is
  // called on anything.
  void UseFifth() { list[4].hide(); }
};

struct SceneFiles : ::testing::Test {
  // Each test gets a new fixture and so a registry of its own. The worlds are built from it inside
  // the tests and go away before it does.
  ScriptRegistry reg;
  void SetUp() override {
    // The strings here are the names scene files use and fault lines quote, as in Wired.count. A
    // name not registered is refused as an unknown field or operation, even if the C++ member
    // exists.
    reg.add<Wired>("Wired")
        .field("count", &Wired::count)
        .field("speed", &Wired::speed)
        .field("label", &Wired::label)
        .field("target", &Wired::target)
        .field("sound", &Wired::sound)
        .field("list", &Wired::list)
        .op("Ping", &Wired::Ping)
        .op("Take", &Wired::Take)
        .op("Name", &Wired::Name)
        .op("UseTarget", &Wired::UseTarget)
        .op("UseFifth", &Wired::UseFifth);
  }
  // Calls buildScene directly instead of opening the scene, so the error text comes back to the
  // caller and nothing is installed in the world. The null check does not stop the test, so the
  // remaining cases of a table still run.
  std::string refusal(const std::string& json) {
    test::TestWorld tw(reg);
    tw.make();
    std::string error;
    auto scene = buildScene(*tw.world, reg, "bad.json", json, error);
    EXPECT_EQ(scene, nullptr) << json;
    return error;
  }
};

// Follows one scene from text to behaviour: field values and references first, then the bindings,
// fired through the widgets as a player would.
TEST_F(SceneFiles, WiresFieldsReferencesAndBindings) {
  test::TestWorld tw(reg);
  ASSERT_TRUE(tw.open("s", R"({"objects":[
    {"name":"Root","tag":"Main","position":[1,2,3],"children":[
      {"name":"Kid","shown":false,"sound":{"clip":"a.wav","volume":0.5}}]},
    {"name":"Logic","scripts":[{"type":"Wired","fields":{
      "count":3,"speed":1.5,"label":"hi","target":"Root/Kid","sound":"Root/Kid","list":["Root",null,"Root/Kid"]}}]},
    {"name":"B1","button":{"onPress":{"target":"Logic","call":"Wired.Take","arg":7}}},
    {"name":"B2","button":{"pressable":false,"onPress":{"target":"Logic","call":"Wired.Ping"}}},
    {"name":"S","slider":{"min":0,"max":2,"value":1,"onChange":{"target":"Logic","call":"Wired.Name","arg":"moved"}}}
  ]})"));
  World& w = *tw.world;
  auto* s = w.find("Logic")->get<Wired>();
  EXPECT_EQ(s->count, 3);
  EXPECT_FLOAT_EQ(s->speed, 1.5f);
  EXPECT_EQ(s->label, "hi");
  EXPECT_EQ(s->target.ptr(), w.find("Root/Kid"));
  EXPECT_EQ(s->sound.ptr(), w.find("Root/Kid")->get<Sound>());
  // The null in the middle counts as an entry. Leaving it out would give 2.
  ASSERT_EQ(s->list.size(), 3u);
  EXPECT_EQ(w.find("Root")->tag(), "Main");
  EXPECT_FALSE(w.find("Root/Kid")->shown());
  // Kid has no position of its own, so its world position is that of Root, its parent.
  EXPECT_EQ(w.find("Root/Kid")->position(), Vec3(1, 2, 3));
  w.find("B1")->get<Button>()->press();
  w.find("B2")->get<Button>()->press();  // not pressable: nothing
  // Setting 5 on a 0 to 2 slider stores 2. That differs from the starting 1, so onChange fires,
  // and it passes the "moved" written in the scene, not the slider's value.
  w.find("S")->get<Slider>()->setValue(5);  // held at the maximum, and changed
  // No "ping" in between shows that B2 stayed silent, and the order follows the presses above.
  EXPECT_EQ(s->got, (std::vector<std::string>{"int 7", "string moved"}));
  EXPECT_FLOAT_EQ(w.find("S")->get<Slider>()->value(), 2.0f);
}

// Objects nested `levels` deep through "children".
std::string nestedChildren(int levels) {
  // Each level adds an object and a list, two steps of JSON nesting, on top of the outer two. So
  // 30 levels make 62, which passes the limit of 64 on raw nesting and meets the one of 24 on
  // objects, while 50000 meets the raw limit first.
  std::string s = R"({"objects":[)";
  for (int i = 0; i < levels; ++i) s += R"({"name":"N","children":[)";
  for (int i = 0; i < levels; ++i) s += "]}";
  return s + "]}";
}

// `count` objects side by side.
std::string manyObjects(int count) {
  std::string s = R"({"objects":[)";
  // Numbered names keep the paths distinct, so a large count meets the object limit and not the
  // fault for two objects with one path.
  for (int i = 0; i < count; ++i) s += (i ? "," : "") + std::string(R"({"name":"N)") + std::to_string(i) + "\"}";
  return s + "]}";
}

TEST_F(SceneFiles, FaultsAreRefusedWithOneLineNamingFileObjectAndField) {
  struct Case {
    const char* what;
    // A std::string because some cases are built at run time. The oversized file is 9437184
    // letters (9 << 20) plus 36 characters of JSON around them, the 9437220 bytes its message must
    // quote.
    std::string json;
    // Compared as a substring, so a case can leave out the file name or the varying end of a
    // message, such as a byte position.
    const char* expected;  // a part of the one line
  } cases[] = {
      {"syntax error", R"({"objects":[{"name":"A",]})", "bad.json: syntax error at byte"},
      {"unknown script", R"({"objects":[{"name":"A","scripts":[{"type":"Nope"}]}]})",
       "bad.json: object \"A\", field scripts: unknown script \"Nope\""},
      {"unknown field", R"({"objects":[{"name":"A","scripts":[{"type":"Wired","fields":{"cuont":1}}]}]})",
       "object \"A\", field Wired.cuont: unknown field of Wired"},
      {"unknown key", R"({"objects":[{"name":"A","postion":[0,0,0]}]})", "object \"A\", field postion: unknown key"},
      {"wrong type", R"({"objects":[{"name":"A","scripts":[{"type":"Wired","fields":{"count":"three"}}]}]})",
       "field Wired.count: must be an integer, not a string"},
      {"missing object", R"({"objects":[{"name":"A","scripts":[{"type":"Wired","fields":{"target":"Ghost"}}]}]})",
       "field Wired.target: no object at \"Ghost\""},
      {"missing in a list", R"({"objects":[{"name":"A","scripts":[{"type":"Wired","fields":{"list":["A","Ghost"]}}]}]})",
       "field Wired.list[1]: no object at \"Ghost\""},
      {"reference of the wrong kind", R"({"objects":[{"name":"A","scripts":[{"type":"Wired","fields":{"sound":"A"}}]}]})",
       "field Wired.sound: the object referred to has no Sound"},
      {"two objects with one path", R"({"objects":[{"name":"A"},{"name":"A"}]})",
       "object \"A\", field name: two objects have this path"},
      {"two children with one path", R"({"objects":[{"name":"P","children":[{"name":"C"},{"name":"C"}]}]})",
       "object \"P/C\", field name: two objects have this path"},
      {"unknown operation", R"({"objects":[{"name":"A","scripts":[{"type":"Wired"}],
         "button":{"onPress":{"target":"A","call":"Wired.Pong"}}}]})",
       "field button.onPress.call: unknown operation Wired.Pong"},
      {"argument of the wrong kind", R"({"objects":[{"name":"A","scripts":[{"type":"Wired"}],
         "button":{"onPress":{"target":"A","call":"Wired.Take","arg":"x"}}}]})",
       "field button.onPress.arg: must be an integer, not a string"},
      {"argument missing", R"({"objects":[{"name":"A","scripts":[{"type":"Wired"}],
         "button":{"onPress":{"target":"A","call":"Wired.Name"}}}]})",
       "field button.onPress.arg: Wired.Name takes a string argument"},
      {"name with a slash", R"({"objects":[{"name":"A/B"}]})", "field name: \"A/B\" must be non-empty"},
      // Nesting that would overflow the stack.
      {"objects nested too deep", nestedChildren(30), "field children: objects nest deeper than 24 levels"},
      {"objects nested far too deep", nestedChildren(50000), "nest deeper than 64 levels"},
      // A file's memory is bounded whatever it says.
      {"more objects than a scene holds", manyObjects(50001), "field children: the scene holds more than 50000 objects"},
      {"a file larger than a scene may be", R"({"objects":[{"name":"A","note":")" + std::string(9u << 20, 'x') + "\"}]}",
       "bad.json: object (top level): the file is 9437220 bytes, more than the 8 MB a scene may be"},
      {"a note nested a million deep", R"({"objects":[{"name":"A","note":)" + std::string(1000000, '[') + "}]}",
       "bad.json: object (top level): lists and objects nest deeper than 64 levels at byte"},
      // Values that make no sense.
      {"huge position", R"({"objects":[{"name":"A","position":[0,1e30,0]}]})", "object \"A\", field position: is out of range"},
      {"far position", R"({"objects":[{"name":"A","position":[0,2e5,0]}]})", "object \"A\", field position: parts must be from"},
      {"huge rotation", R"({"objects":[{"name":"A","rotation":[0,1e6,0]}]})", "object \"A\", field rotation: parts must be from"},
      {"negative size", R"({"objects":[{"name":"A","shape":"box","size":[1,-1,1]}]})", "object \"A\", field size: parts must be from 0"},
      {"huge collider", R"({"objects":[{"name":"A","collider":{"size":[1,1,1e8]}}]})", "field collider.size: parts must be from 0"},
      {"huge text", R"({"objects":[{"name":"T","text":{"size":100000}}]})", "object \"T\", field text.size: must be from 1 to 400"},
      {"zero scale", R"({"objects":[{"name":"A","scale":[1,0,1]}]})", "object \"A\", field scale: parts must be above 0"},
      {"negative scale", R"({"objects":[{"name":"A","scale":[-1,1,1]}]})", "field scale: parts must be above 0"},
      {"negative mass", R"({"objects":[{"name":"A","body":{"mass":-5}}]})", "object \"A\", field body.mass: must be from 0"},
      {"camera near 0", R"({"objects":[{"name":"C","camera":{"near":0}}]})", "object \"C\", field camera.near: must be above 0"},
      {"camera far below near", R"({"objects":[{"name":"C","camera":{"near":5,"far":2}}]})",
       "object \"C\", field camera.far: must be beyond camera.near"},
      {"fog starts past its end", R"({"environment":{"fogStart":300,"fogEnd":100}})",
       "object \"(environment)\", field fogStart: is past fogEnd"},
      {"integer 2^63", R"({"objects":[{"name":"C","camera":{"priority":9223372036854775808}}]})",
       "field camera.priority: is out of range"},
      {"script integer past int", R"({"objects":[{"name":"A","scripts":[{"type":"Wired","fields":{"count":4294967296}}]}]})",
       "field Wired.count: is out of range"},
      {"car camera's target missing", R"({"objects":[{"name":"Cam","carCamera":{"target":"Ghost"}}]})",
       "object \"Cam\", field carCamera.target: no object at \"Ghost\""},
      {"texture out of the assets", R"({"objects":[{"name":"A","shape":"box","material":{"texture":"../../etc/passwd"}}]})",
       "object \"A\", field material.texture: \"../../etc/passwd\" must be a path inside the assets folder"},
      {"sound at an absolute path", R"({"objects":[{"name":"A","sound":{"clip":"/etc/passwd"}}]})",
       "field sound.clip: \"/etc/passwd\" must be a path inside"},
      {"sound of no known kind", R"({"objects":[{"name":"A","sound":{"clip":"a.wav","kind":"music"}}]})",
       "object \"A\", field sound.kind: must be \"effect\" or \"voice\""},
      {"picture climbing out midway", R"({"objects":[{"name":"A","image":{"picture":"ui/../../x.png"}}]})",
       "field image.picture:"},
      {"engine sound out of the assets", R"({"objects":[{"name":"A","car":{"engineClip":"..\\x.wav"}}]})",
       "field car.engineClip:"},
  };
  // The checks in this loop do not stop it, so one run reports all failing cases, each named by
  // its what.
  for (const Case& c : cases) {
    std::string line = refusal(c.json);
    EXPECT_NE(line.find(c.expected), std::string::npos) << c.what << ": got \"" << line << "\"";
    EXPECT_EQ(line.find('\n'), std::string::npos) << c.what << ": more than one line";
  }
}

TEST_F(SceneFiles, ARefusedLoadKeepsTheRunningSceneAndSaysWhy) {
  test::TestWorld tw(reg);
  ASSERT_TRUE(tw.open("good", R"({"objects":[{"name":"A"}]})"));
  // Stored under the scene's name, while the error line names the file, bad.json.
  tw.scenes.texts["bad"] = R"({"objects":[{"name":"A","scripts":[{"type":"Nope"}]}]})";
  tw.world->loadScene("bad");
  tw.frames(2);
  // Null here would mean the world had dropped its scene for one that could not be built.
  EXPECT_NE(tw.world->find("A"), nullptr);
  EXPECT_TRUE(tw.saw("error bad.json: object \"A\", field scripts: unknown script \"Nope\""));
}

TEST_F(SceneFiles, AnEmptyReferenceOrShortListEndsOnlyTheStepThatMetIt) {
  test::TestWorld tw(reg);
  // The target is not mentioned at all and the list has one entry. Both are accepted at load, and
  // the fault comes when a step uses them.
  ASSERT_TRUE(tw.open("s", R"({"objects":[{"name":"L","scripts":[{"type":"Wired","fields":{"list":["L"]}}]}]})"));
  World& w = *tw.world;
  auto* s = w.find("L")->get<Wired>();
  // Each step has its own guarded call, which turns the fault into an error line, so the second
  // step still runs after the first has failed.
  w.guarded(*s, [&] { s->UseTarget(); });
  w.guarded(*s, [&] { s->UseFifth(); });
  tw.frames(1);  // the frame loop goes on
  EXPECT_EQ(s->got, (std::vector<std::string>{"before"})) << "what the step did stands; the rest did not run";
  EXPECT_TRUE(tw.saw("error Wired on L: Wired.target is left empty in the scene; the step stopped there"));
  EXPECT_TRUE(tw.saw("error Wired on L: Wired.list[4] is past the end of the list (1 entries); the step stopped there"));
}

TEST_F(SceneFiles, AReferenceToARemovedObjectIsAFaultNotADanglingPointer) {
  test::TestWorld tw(reg);
  // The empty sound block still gives T a Sound, which the sound reference needs to resolve. L
  // then holds T in three ways: as an object, through its component, and in a list.
  ASSERT_TRUE(tw.open("s", R"({"objects":[{"name":"T","sound":{}},
    {"name":"L","scripts":[{"type":"Wired","fields":{"target":"T","sound":"T","list":["T"]}}]}]})"));
  World& w = *tw.world;
  auto* s = w.find("L")->get<Wired>();
  w.find("T")->remove();
  tw.frames(1);
  // Stops the test if T is still there, since the checks below would then prove nothing.
  ASSERT_EQ(w.find("T"), nullptr);
  EXPECT_FALSE(s->target) << "reads as empty once its object is gone";
  // The Sound goes with its object, so a reference to a component has to notice the removal too.
  EXPECT_EQ(s->sound.ptr(), nullptr);
  w.guarded(*s, [&] { s->UseTarget(); });
  // Entry 0 is within the list, so the fault must come from the removed object and not from the
  // index.
  w.guarded(*s, [&] { s->list[0].hide(); });
  // A removed target tests as false like one never set, yet the message tells the two apart: "has
  // been removed" here, "left empty in the scene" in the test above.
  EXPECT_TRUE(tw.saw("error Wired on L: Wired.target refers to an object that has been removed; the step stopped there"));
  EXPECT_TRUE(tw.saw("error Wired on L: Wired.list[0] refers to an object that has been removed; the step stopped there"));
}

}  // namespace
}  // namespace kovel
