#pragma once

// Small behaviours for the core tests: each writes what happens to it into a shared journal.

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/FieldTraits.h"

namespace rl::test {

struct Journal {
  std::vector<std::string> entries;
  void Add(const std::string& what) { entries.push_back(what); }
  void Clear() { entries.clear(); }
};

class Probe : public Behaviour {
  RL_BEHAVIOUR(Probe, Behaviour)
 public:
  static void Describe(FieldList<Probe>& f) {
    f.Field("label", &Probe::label).Field("target", &Probe::target).Field("speed", &Probe::speed);
  }

  std::string label = "probe";
  Ref<SceneObject> target;
  float speed = 1.0f;
  Journal* journal = nullptr;        ///< not stored: tests set it on the live copy
  std::vector<std::string> history;  ///< every callback this instance received

  void OnCreate() override { Note("create"); }
  void OnEnable() override { Note("enable"); }
  void OnDisable() override { Note("disable"); }
  void OnFirstFrame() override { Note("first"); }
  void Update() override { Note("update"); }
  void LateUpdate() override { Note("late"); }
  void FixedUpdate() override { Note("fixed"); }
  void OnDestroy() override { Note("destroy"); }
  void OnApplicationPause(bool paused) override { Note(paused ? "paused" : "resumed"); }

  void Note(const std::string& what) {
    history.push_back(what);
    if (journal != nullptr) journal->Add(label + ":" + what);
  }
};

/// A type derived from Probe, for the "this class or a derived one" look-ups.
class DerivedProbe : public Probe {
  RL_BEHAVIOUR(DerivedProbe, Probe)
 public:
  static void Describe(FieldList<DerivedProbe>& f) { f.Field("extra", &DerivedProbe::extra); }
  std::vector<int> extra;
};

/// Every kind of stored field, for the asset-format tests.
enum class Mode { Calm, Busy };

class AllFields : public Behaviour {
  RL_BEHAVIOUR(AllFields, Behaviour)
 public:
  static void Describe(FieldList<AllFields>& f);
  int count = 0;
  bool flag = false;
  std::string text;
  Vec3 offset{0.0f};
  Quat turn{1, 0, 0, 0};
  Color tint;
  Mode mode = Mode::Calm;
  std::vector<Vec2> points;
  Ref<Probe> probe;
  TemplateRef effect;
};

/// Fields with the rules a level must keep to be playable.
class RuledFields : public Behaviour {
  RL_BEHAVIOUR(RuledFields, Behaviour)
 public:
  static void Describe(FieldList<RuledFields>& f);
  int count = 1;
  float speed = 1.0f;
  Ref<Probe> probe;
};

}  // namespace rl::test

template <>
struct rl::EnumNames<rl::test::Mode> {
  static constexpr std::pair<const char*, rl::test::Mode> entries[] = {
      {"Calm", rl::test::Mode::Calm}, {"Busy", rl::test::Mode::Busy}};
};
