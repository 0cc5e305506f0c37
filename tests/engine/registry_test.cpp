// The registry's ownership of class-level state: defaults kept at binding and restored,
// names bound once, and handles that forget a destroyed object.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/object.h"
#include "platform/registry.h"
#include "tests/engine/harness.h"

namespace sh::test {
namespace {

// Holds one class-level variable for each case the registry must restore: a number, a string, a
// container and a handle. They are inline statics, so they outlive any single world and carry
// changes from one test to the next unless something puts them back.
class Keeper : public Component {
 public:
  SH_COMPONENT(Keeper)
  static void bind(ClassBinder<Keeper>& b) {
    b.op("Remember", &Keeper::Remember);
    b.static_field("level", &level);
    b.static_field("name", &name);
    // Bound as state and not as a field: restored with the rest, though scene text has no way to
    // set it.
    b.static_state("seen", &seen);
    b.static_state("live", &live);
  }
  // Runs with the object's first frame, so a test has to step one frame before it reads the
  // handle.
  void start() override { live = this; }
  void Remember(int v) { seen.push_back(v); }
  static inline int level = 3;
  static inline std::string name = "first";
  static inline std::vector<int> seen;
  static inline Handle<Keeper> live;
};

TEST(ClassLevelState, RestoringPutsBackWhatEveryFieldHeldWhenItWasBound) {
  register_component<Keeper>();
  register_component<Probe>();
  Harness h;
  h.load_text(R"(<scene name="K"><object name="K"><component class="Keeper"/></object></scene>)");
  h.frames(1);
  // The values are changed by three routes, a console command, a bound operation and plain
  // assignment, because restoring must not depend on who wrote them.
  ASSERT_EQ(h.run("set-static Keeper level 9"), "ok");
  ASSERT_EQ(h.run("call K Keeper Remember 4"), "ok");
  Keeper::name = "changed";
  Probe::class_counter = 100;
  // Without this check the null handle expected after the restore would prove nothing, as it could
  // have been null all along.
  ASSERT_NE(Keeper::live.get(), nullptr);

  Registry::instance().restore_defaults();
  EXPECT_EQ(Keeper::level, 3);
  EXPECT_EQ(Keeper::name, "first");
  EXPECT_TRUE(Keeper::seen.empty()) << "state text never sets is restored too";
  EXPECT_EQ(Keeper::live.get(), nullptr);
  EXPECT_EQ(Probe::class_counter, 7) << "every class's fields, not only one class's";

  const auto names = Registry::instance().default_names();
  for (const char* n : {"Keeper.level", "Keeper.name", "Keeper.seen", "Keeper.live", "Probe.class_counter"})
    EXPECT_NE(std::find(names.begin(), names.end(), n), names.end()) << n;
}

// Classes that bind one name twice, each in another way.
#define TWICE_CLASS(Name, ...)                              \
  class Name : public Component {                           \
   public:                                                  \
    SH_COMPONENT(Name)                                      \
    static void bind(ClassBinder<Name>& b) { __VA_ARGS__; } \
    void Go() {}                                            \
    Routine Run() { co_return; }                            \
    int value = 0;                                          \
    [[maybe_unused]] static inline int shared = 0;          \
  };
// The body of bind travels as variadic arguments, so its commas survive the macro. The five
// classes pair operation with operation, routine and field, then field with static field, then
// static field with static state: all these kinds share one set of names.
TWICE_CLASS(TwoOps, b.op("Go", &TwoOps::Go); b.op("Go", &TwoOps::Go))
TWICE_CLASS(OpAndRoutine, b.op("Go", &OpAndRoutine::Go); b.routine("Go", &OpAndRoutine::Run))
TWICE_CLASS(OpAndField, b.op("value", &OpAndField::Go); b.field("value", &OpAndField::value))
TWICE_CLASS(FieldAndStatic, b.field("value", &FieldAndStatic::value); b.static_field("value", &shared))
TWICE_CLASS(TwoStatics, b.static_field("shared", &shared); b.static_state("shared", &shared))
#undef TWICE_CLASS

template <class T>
std::string registration_error() {
  // Only logic_error is turned into text; another exception type would fail the calling test. An
  // empty result means the class registered without complaint, which matches none of the expected
  // messages.
  try {
    register_component<T>();
  } catch (const std::logic_error& e) {
    return e.what();
  }
  return "";
}

TEST(Binding, ANameBoundTwiceIsAnErrorThatNamesTheClassAndTheName) {
  const struct {
    std::string error, expected;
  } cases[] = {
      {registration_error<TwoOps>(), "TwoOps binds 'Go' twice"},
      {registration_error<OpAndRoutine>(), "OpAndRoutine binds 'Go' twice"},
      {registration_error<OpAndField>(), "OpAndField binds 'value' twice"},
      {registration_error<FieldAndStatic>(), "FieldAndStatic binds 'value' twice"},
      {registration_error<TwoStatics>(), "TwoStatics binds 'shared' twice"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.error, c.expected);

  // Static because its address goes to the process-wide registry, which is still there after this
  // function returns.
  static int outside = 1;
  Registry::instance().keep_default("Outside.value", &outside);
  EXPECT_THROW(Registry::instance().keep_default("Outside.value", &outside), std::logic_error)
      << "two variables kept under one name";
}

// Spelled out by hand so that two different C++ types can report the same class name.
class TwinA : public Component {
 public:
  static constexpr const char* kClassName = "Twin";
  const char* class_name() const override { return kClassName; }
  static void bind(ClassBinder<TwinA>&) {}
};
class TwinB : public Component {
 public:
  static constexpr const char* kClassName = "Twin";
  const char* class_name() const override { return kClassName; }
  static void bind(ClassBinder<TwinB>&) {}
};

TEST(Binding, TwoClassesOfOneNameAreAnErrorAndRegisteringOneClassAgainIsNot) {
  register_component<TwinA>();
  // The same type under its own name is accepted again, which lets several tests register the
  // classes they need without caring about order.
  EXPECT_NO_THROW(register_component<TwinA>());
  EXPECT_THROW(register_component<TwinB>(), std::logic_error);
}

TEST(Handles, AHandleForgetsItsObjectWhenItIsDestroyedAndAcrossWorlds) {
  register_component<Keeper>();
  // Clears what an earlier test in the same process may have left in the static handle.
  Keeper::live = nullptr;
  {
    Harness h;
    h.load_text(R"(<scene name="K"><object name="K"><component class="Keeper"/></object></scene>)");
    h.frames(1);
    Keeper* k = h.component<Keeper>("K");
    ASSERT_EQ(Keeper::live.get(), k);
    destroy(&k->object());
    EXPECT_EQ(Keeper::live.get(), nullptr) << "destroyed this frame: already gone for the handle";
    // The frame lets the destruction run its course; the handle must stay empty afterwards too.
    h.frames(1);
    EXPECT_EQ(Keeper::live.get(), nullptr);

    // Sets the handle once more, so that the world ends while it still points at a living object.
    h.load_text(R"(<scene name="K"><object name="K"><component class="Keeper"/></object></scene>)");
    h.frames(1);
    ASSERT_NE(Keeper::live.get(), nullptr);
  }
  // A new world numbers its objects from 1 again: the same id there is another object.
  Harness next;
  // Three plain objects take up the low ids again. A handle that compared ids alone would find one
  // of them and hand it out as a Keeper.
  next.load_text(R"(<scene name="K"><object name="K"/><object name="L"/><object name="M"/></scene>)");
  next.frames(1);
  EXPECT_EQ(Keeper::live.get(), nullptr);
}

}  // namespace
}  // namespace sh::test
