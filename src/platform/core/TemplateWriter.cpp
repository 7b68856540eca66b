/*
 * Turns object hierarchies into asset text in two stages: Writer builds a json document that keeps
 * its key order, then Print lays it out as text. For an object that came from a template, Writer
 * first compares the copy with that template's top object; if an include can express the
 * differences, only those are written, otherwise the object is written out with default values
 * omitted. PathWriter serves both jobs, naming references from the top level for output and
 * relative to each subtree for the comparison. Positions in the behaviour and child lists matter,
 * because a template's own entries are expected to come first.
 */
#include "platform/core/TemplateWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/core/AssetError.h"
#include "platform/core/Behaviour.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TemplateRef.h"

namespace rl {

namespace {

using nlohmann::json;
using ordered = nlohmann::ordered_json;

// Field values come from the traits as plain json; the document keeps the order it is built in.
ordered Ordered(const json& value) {
  return ordered(value);
}

/// Writes the values of fields, with references as paths from `tops`, or, for comparing a copy
/// with the template it came from, as paths below `below`.
class PathWriter final : public FieldWriter {
 public:
  PathWriter(const std::vector<const SceneObject*>& tops, const SceneObject* below,
             std::string file)
      : tops_(tops), below_(below), file_(std::move(file)) {}

  std::string PathOf(const Object& target) override {
    const SceneObject* object = dynamic_cast<const SceneObject*>(&target);
    if (object == nullptr) {
      // A behaviour is named by the path of the object that owns it, so references to two
      // behaviours of one object give the same text.
      if (const auto* behaviour = dynamic_cast<const Behaviour*>(&target))
        object = &behaviour->Owner();
    }
    if (object != nullptr) {
      if (auto path = Path(*object)) return *path;
    }
    // A comparison must get a value rather than an error here: a reference that leaves the copy
    // merely counts as a difference, unless both sides point at the same object.
    if (below_ != nullptr) {
      // Never equal to a path, and equal only to a reference to the same object.
      return "<outside " + std::to_string(reinterpret_cast<std::uintptr_t>(&target)) + ">";
    }
    throw AssetError(file_, objectPath, field,
                     "refers to an object outside what is written, which the format cannot name");
  }

  /// The path of `object`, or none when it lies outside.
  std::optional<std::string> Path(const SceneObject& object) const {
    std::string path;
    for (const SceneObject* o = &object; o != nullptr; o = o->Parent()) {
      const bool top =
          below_ != nullptr ? o == below_ : std::find(tops_.begin(), tops_.end(), o) != tops_.end();
      // Returning before the name is added makes comparison paths independent of what the copy is
      // called. For Hero2 copied from Hero, the child Arm is "Arm" on both sides and the top
      // itself is ""; in output mode the same child is "Hero2/Arm".
      if (below_ != nullptr && top) return path;
      path = path.empty() ? o->Name() : o->Name() + "/" + path;
      if (top) return path;
    }
    return std::nullopt;
  }

  // Writer::Behaviour sets both before it reads each field's value, since PathOf knows only the
  // target of a reference and not where it is held.
  std::string objectPath;  ///< for the error of a reference that cannot be written
  std::string field;

 private:
  const std::vector<const SceneObject*>& tops_;
  const SceneObject* below_;
  std::string file_;
};

// A copied rotation is set, and kept normalised, again: equal to its source only to a rounding.
bool SameRotation(const Quat& a, const Quat& b) {
  // q and -q are the same rotation, hence the absolute value. For unit quaternions the dot product
  // is the cosine of half the angle between them, so rotations up to roughly 0.16 degrees apart
  // count as equal.
  return std::abs(glm::dot(a, b)) > 1.0f - 1e-6f;
}

json FieldValue(const FieldInfo& field, const Behaviour& behaviour, FieldWriter& writer) {
  json value;
  field.write(behaviour, value, writer);
  return value;
}

json Floats(const float* v, int count) {
  json out = json::array();
  for (int i = 0; i < count; ++i) out.push_back(WrittenFloat(v[i]));
  return out;
}

class Writer {
 public:
  // The list of roots is held by reference and must outlive the writer. file_ is declared before
  // paths_, so it is copied before the string is moved away; swapping the members would break
  // that.
  Writer(const std::vector<const SceneObject*>& roots, std::string file)
      : roots_(roots), file_(file), paths_(roots, nullptr, std::move(file)) {}

  ordered Document() {
    ordered objects = ordered::array();
    for (const SceneObject* root : roots_) objects.push_back(Object(*root));
    return ordered{{"formatVersion", kAssetFormatVersion}, {"objects", std::move(objects)}};
  }

 private:
  ordered Object(const SceneObject& object) {
    const std::shared_ptr<const Template>& source = object.IncludedFrom();
    // Root() reads the first element of roots, so the check for an empty list has to come before
    // it.
    if (source && !source->roots.empty() && Expressible(object, source->Root())) {
      return Include(object, *source);
    }
    ordered out = {{"name", object.Name()}};
    if (!object.Tag().empty()) out["tag"] = object.Tag();
    if (object.Layer() != 0) out["layer"] = object.Layer();
    if (!object.ActiveSelf()) out["active"] = false;
    const Transform& t = object.GetTransform();
    if (t.LocalPosition() != Vec3(0.0f)) out["position"] = Ordered(Vector(t.LocalPosition()));
    // The quaternion takes w first, so this compares with no rotation at all.
    if (!SameRotation(t.LocalRotation(), Quat(1.0f, 0.0f, 0.0f, 0.0f)))
      out["rotation"] = Ordered(Vector(WrittenEulerDegrees(t.LocalRotation())));
    if (t.LocalScale() != Vec3(1.0f)) out["scale"] = Ordered(Vector(t.LocalScale()));
    AddBehaviours(object, 0, out);
    AddChildren(object, 0, out);
    return out;
  }

  /// The include and what differs from the template's own top object.
  ordered Include(const SceneObject& object, const Template& source) {
    const SceneObject& base = source.Root();
    ordered out = {{"template", source.name}, {"name", object.Name()}};
    // From here on the template's values are the baseline, not the defaults: if the template has
    // layer 3 and the copy layer 0, "layer": 0 is written, which Object would have left out.
    if (object.Tag() != base.Tag()) out["tag"] = object.Tag();
    if (object.Layer() != base.Layer()) out["layer"] = object.Layer();
    if (object.ActiveSelf() != base.ActiveSelf()) out["active"] = object.ActiveSelf();
    const Transform& t = object.GetTransform();
    const Transform& b = base.GetTransform();
    if (t.LocalPosition() != b.LocalPosition())
      out["position"] = Ordered(Vector(t.LocalPosition()));
    if (!SameRotation(t.LocalRotation(), b.LocalRotation()))
      out["rotation"] = Ordered(Vector(WrittenEulerDegrees(t.LocalRotation())));
    if (t.LocalScale() != b.LocalScale()) out["scale"] = Ordered(Vector(t.LocalScale()));
    // Expressible has already matched the leading entries, so only later ones are written: with
    // two behaviours in the template and three in the copy, just index 2 goes out.
    AddBehaviours(object, base.Behaviours().size(), out);
    AddChildren(object, base.Children().size(), out);
    return out;
  }

  void AddBehaviours(const SceneObject& object, std::size_t from, ordered& out) {
    ordered list = ordered::array();
    const auto& behaviours = object.Behaviours();
    for (std::size_t i = from; i < behaviours.size(); ++i) {
      // Types that cannot be created by name are left out; if nothing remains, the key is omitted
      // too.
      if (behaviours[i]->GetType().CanCreate()) list.push_back(Behaviour(object, *behaviours[i]));
    }
    if (!list.empty()) out["behaviours"] = std::move(list);
  }

  void AddChildren(const SceneObject& object, std::size_t from, ordered& out) {
    ordered list = ordered::array();
    const auto& children = object.Children();
    // Going back through Object lets a nested child be written as an include of its own template.
    for (std::size_t i = from; i < children.size(); ++i) list.push_back(Object(*children[i]));
    if (!list.empty()) out["children"] = std::move(list);
  }

  ordered Behaviour(const SceneObject& object, const rl::Behaviour& behaviour) {
    const TypeInfo& type = behaviour.GetType();
    ordered out = {{"type", type.Name()}};
    if (!behaviour.Enabled()) out["enabled"] = false;
    const std::vector<json>& defaults = Defaults(type);
    ordered fields = ordered::object();
    paths_.objectPath = paths_.Path(object).value_or(object.Name());
    for (std::size_t i = 0; i < type.Fields().size(); ++i) {
      const FieldInfo& field = type.Fields()[i];
      paths_.field = type.Name() + "." + field.name;
      json value = FieldValue(field, behaviour, paths_);
      // Defaults holds one value per field in the order of Fields(), so the same index fits both
      // lists.
      if (value != defaults[i]) fields[field.name] = Ordered(value);
    }
    if (!fields.empty()) out["fields"] = std::move(fields);
    return out;
  }

  /// What a new behaviour of the type holds, field by field: what need not be written.
  const std::vector<json>& Defaults(const TypeInfo& type) {
    // One throwaway behaviour is created per type and its values kept for later objects. Map
    // entries stay in place when others are added, so the returned reference remains valid.
    auto [it, added] = defaults_.try_emplace(&type);
    if (added) {
      const std::unique_ptr<rl::Behaviour> fresh(type.Create());
      for (const FieldInfo& field : type.Fields())
        it->second.push_back(FieldValue(field, *fresh, paths_));
    }
    return it->second;
  }

  // Whether the copy still holds its template's top object as the template has it, with only
  // behaviours and children added after: what an include with overrides can say.
  static bool Expressible(const SceneObject& copy, const SceneObject& base) {
    // An include has no way to say that something was removed. These two checks also keep the
    // indexing below in range.
    if (copy.Behaviours().size() < base.Behaviours().size()) return false;
    if (copy.Children().size() < base.Children().size()) return false;
    PathWriter copyPaths({}, &copy, "");
    PathWriter basePaths({}, &base, "");
    // The top object's name, tag, layer, active flag and pose are not compared, because Include
    // can override them.
    for (std::size_t i = 0; i < base.Behaviours().size(); ++i) {
      if (!SameBehaviour(*copy.Behaviours()[i], *base.Behaviours()[i], copyPaths, basePaths))
        return false;
    }
    for (std::size_t i = 0; i < base.Children().size(); ++i) {
      if (!SameTree(*copy.Children()[i], *base.Children()[i], copyPaths, basePaths)) return false;
    }
    return true;
  }

  static bool SameBehaviour(const rl::Behaviour& a, const rl::Behaviour& b, PathWriter& aPaths,
                            PathWriter& bPaths) {
    // The types must match before the loop, which reads both behaviours through the field list of
    // the first.
    if (&a.GetType() != &b.GetType() || a.Enabled() != b.Enabled()) return false;
    for (const FieldInfo& field : a.GetType().Fields()) {
      if (FieldValue(field, a, aPaths) != FieldValue(field, b, bPaths)) return false;
    }
    return true;
  }

  // Stricter than the test of the top object: below it an include can override nothing, so even
  // one child added to a grandchild makes the counts differ and forces the full form.
  static bool SameTree(const SceneObject& a, const SceneObject& b, PathWriter& aPaths,
                       PathWriter& bPaths) {
    const Transform& at = a.GetTransform();
    const Transform& bt = b.GetTransform();
    if (a.Name() != b.Name() || a.Tag() != b.Tag() || a.Layer() != b.Layer() ||
        a.ActiveSelf() != b.ActiveSelf() || at.LocalPosition() != bt.LocalPosition() ||
        !SameRotation(at.LocalRotation(), bt.LocalRotation()) ||
        at.LocalScale() != bt.LocalScale() || a.Behaviours().size() != b.Behaviours().size() ||
        a.Children().size() != b.Children().size()) {
      return false;
    }
    for (std::size_t i = 0; i < a.Behaviours().size(); ++i) {
      if (!SameBehaviour(*a.Behaviours()[i], *b.Behaviours()[i], aPaths, bPaths)) return false;
    }
    for (std::size_t i = 0; i < a.Children().size(); ++i) {
      if (!SameTree(*a.Children()[i], *b.Children()[i], aPaths, bPaths)) return false;
    }
    return true;
  }

  static json Vector(const Vec3& v) { return Floats(&v[0], 3); }

  const std::vector<const SceneObject*>& roots_;
  std::string file_;
  PathWriter paths_;
  std::map<const TypeInfo*, std::vector<json>> defaults_;
};

// Short lists and small records stay on one line, as the shipped files have them.
bool IsFlat(const ordered& value) {
  // [1, 2, 3] is flat, while an array holding any array or object is not, even an empty one.
  if (value.is_array()) {
    for (const ordered& element : value) {
      if (element.is_structured()) return false;
    }
    return true;
  }
  if (value.is_object()) {
    // A record may have up to three keys, whose values may be flat arrays but not objects.
    if (value.size() > 3) return false;
    for (const auto& [key, element] : value.items()) {
      if (element.is_object() || (element.is_array() && !IsFlat(element))) return false;
    }
    return true;
  }
  return true;
}

// Built by hand because dump() without an indent puts no space after commas and colons. Keys still
// go through dump() to be quoted and escaped.
std::string FlatText(const ordered& value) {
  std::string out;
  if (value.is_array()) {
    for (const ordered& element : value) out += (out.empty() ? "" : ", ") + FlatText(element);
    return "[" + out + "]";
  }
  if (value.is_object()) {
    for (const auto& [key, element] : value.items()) {
      out += (out.empty() ? "" : ", ") + ordered(key).dump() + ": " + FlatText(element);
    }
    return "{" + out + "}";
  }
  return value.dump();
}

void Print(const ordered& value, int indent, std::string& out) {
  // A flat array stays on one line whatever its length. A record must also fit in 72 characters,
  // counted without its indentation or the key before it.
  if (IsFlat(value) && (value.is_array() || value.empty() || FlatText(value).size() <= 72)) {
    out += FlatText(value);
    return;
  }
  const std::string inner(indent + 2, ' ');
  const bool array = value.is_array();
  out += array ? "[\n" : "{\n";
  bool first = true;
  for (const auto& [key, element] : value.items()) {
    out += first ? "" : ",\n";
    first = false;
    out += inner;
    // For an array, items() supplies the index as the key, which must not appear in the text.
    if (!array) out += ordered(key).dump() + ": ";
    Print(element, indent + 2, out);
  }
  out += "\n" + std::string(indent, ' ') + (array ? "]" : "}");
}

}  // namespace

// The document is finished before any text is laid out, so a reference that cannot be written
// throws without returning partial output.
std::string WriteTemplate(const std::vector<const SceneObject*>& roots, const std::string& file) {
  Writer writer(roots, file);
  std::string out;
  Print(writer.Document(), 0, out);
  return out + "\n";
}

// The pointers are borrowed; the template keeps ownership of its objects.
std::string WriteTemplate(const Template& source, const std::string& file) {
  std::vector<const SceneObject*> roots;
  for (const auto& root : source.roots) roots.push_back(root.get());
  return WriteTemplate(roots, file);
}

}  // namespace rl
