/*
 * Turns a JSON document into a Template, and converts colours, numbers, angles and template
 * references between JSON and engine values. The parser builds objects recursively, parents before
 * children, and copies in any included template before applying the file's own values over it.
 * References between objects are queued while reading and resolved once the whole tree exists, so
 * they may point forward. The current object path, field name and list indices are kept up to date
 * along the way, because Fail puts them into the AssetError that ends the parse.
 */
#include "platform/core/TemplateParser.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/core/AssetError.h"
#include "platform/core/Behaviour.h"
#include "platform/core/BehaviourRegistry.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/JsonText.h"
#include "platform/core/Resources.h"
#include "platform/core/TemplateWriter.h"

namespace rl {

namespace {

using nlohmann::json;

// Keys outside these sets are errors, so a misspelt key is reported instead of ignored. A key
// newly read by ParseObject or ParseBehaviour must be added here as well.
const std::set<std::string> kObjectKeys = {"name",     "tag",      "layer", "active",
                                           "position", "rotation", "scale", "behaviours",
                                           "children", "template"};
const std::set<std::string> kBehaviourKeys = {"type", "enabled", "fields"};

// Holds the state of one document: the error location and the queued references are not reset
// between parses, so each document gets its own Parser.
class Parser final : public FieldReader {
 public:
  Parser(std::string file, Resources& resources) : file_(std::move(file)), resources_(resources) {}

  std::shared_ptr<Template> Parse(const std::string& name, const json& document) {
    auto result = std::make_shared<Template>();
    result->name = name;
    if (!document.is_object()) Fail("the file must hold an object with a list \"objects\"");
    for (const auto& [key, value] : document.items()) {
      if (key != "objects" && key != "formatVersion") FailKey("unknown key \"" + key + "\"");
    }
    // The version is optional; a file without one is read like any other.
    if (document.contains("formatVersion")) {
      field_ = "formatVersion";
      int version = 0;
      FieldTraits<int>::Read(document["formatVersion"], version, *this);
      if (version < 1 || version > kAssetFormatVersion) {
        Fail("format version " + std::to_string(version) + ": this game reads versions 1 to " +
             std::to_string(kAssetFormatVersion));
      }
      // Cleared so that later errors are not blamed on the version.
      field_.clear();
    }
    if (!document.contains("objects") || !document["objects"].is_array() ||
        document["objects"].empty()) {
      FailKey("\"objects\" must be a list of at least one object");
    }
    for (const json& object : document["objects"]) result->roots.push_back(ParseObject(object, ""));
    // Has to wait for the last root, since a reference in the first object may name something in
    // the last one.
    ResolveReferences(*result);
    return result;
  }

  [[noreturn]] void Fail(const std::string& what) override {
    std::string field = field_;
    for (std::size_t index : indices_) field += "[" + std::to_string(index) + "]";
    throw AssetError(file_, objectPath_, field, what);
  }

  void DeferReference(const std::string& path, const TypeInfo* type,
                      std::function<void(Object*)> assign) override {
    // The location is saved as text because the parser will have moved on by the time the
    // reference is resolved, and a failure then must still name the field that held it.
    deferred_.push_back(Deferred{path, type, std::move(assign), objectPath_, CurrentField()});
  }

  std::shared_ptr<const Template> LoadTemplate(const std::string& name) override {
    if (auto problem = Resources::CheckName(name))
      Fail("template name \"" + name + "\": " + *problem);
    // Checked before Load, so that a template still being loaded is reported as a cycle instead of
    // being entered again.
    if (resources_.IsLoading(name)) Fail("the template includes itself");
    if (!resources_.Exists(name)) Fail("no template named \"" + name + "\"");
    return resources_.Load(name);
  }

  // Each push needs its pop once the element is read. Nested lists add up: element 0 of element 2
  // is reported as "[2][0]".
  void PushIndex(std::size_t index) override { indices_.push_back(index); }
  void PopIndex() override { indices_.pop_back(); }

 private:
  struct Deferred {
    std::string path;
    const TypeInfo* type;
    std::function<void(Object*)> assign;
    std::string objectPath;
    std::string field;
  };

  // For errors about the object as a whole: dropping the field and indices leaves only the
  // object's path in the message.
  [[noreturn]] void FailKey(const std::string& what) {
    field_.clear();
    indices_.clear();
    Fail(what);
  }

  std::string CurrentField() const {
    std::string field = field_;
    for (std::size_t index : indices_) field += "[" + std::to_string(index) + "]";
    return field;
  }

  // A missing key leaves `out` untouched. Callers therefore fill it with the object's present
  // value first, which is a default for a new object and the included template's value for a copy.
  template <class T>
  void ReadValue(const json& object, const char* key, T& out) {
    if (!object.contains(key)) return;
    field_ = key;
    FieldTraits<T>::Read(object[key], out, *this);
    field_.clear();
  }

  std::unique_ptr<SceneObject> ParseObject(const json& data, const std::string& parentPath) {
    // Until the name is known, errors are reported at the parent's path.
    objectPath_ = parentPath;
    field_.clear();
    if (!data.is_object()) Fail("expected an object");
    std::string name;
    if (data.contains("name")) {
      field_ = "name";
      FieldTraits<std::string>::Read(data["name"], name, *this);
    }
    std::unique_ptr<SceneObject> object;
    if (data.contains("template")) {
      field_ = "template";
      if (!data["template"].is_string()) Fail("expected the name of a template");
      std::shared_ptr<const Template> source = LoadTemplate(data["template"].get<std::string>());
      CopyMap map;
      // The loaded template is shared and const, so the object is a copy of its top object that
      // this file may alter. The map serves only to re-point references inside the copy.
      object = CloneHierarchy(source->Root(), map);
      object->SetIncludedFrom(source);
      // An include may leave out its name and then takes that of the template's top object; a
      // plain object has no such fallback.
      if (name.empty()) name = object->Name();
    } else {
      if (name.empty()) {
        field_ = "name";
        Fail("every object needs a name");
      }
      object = std::make_unique<SceneObject>(name);
    }
    object->SetName(name);
    const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    objectPath_ = path;
    for (const auto& [key, value] : data.items()) {
      if (!kObjectKeys.contains(key)) FailKey("unknown key \"" + key + "\"");
    }

    std::string tag = object->Tag();
    ReadValue(data, "tag", tag);
    object->SetTag(tag);
    int layer = object->Layer();
    ReadValue(data, "layer", layer);
    // ReadValue has cleared the field name by now, so it is set again for the message.
    if (layer < 0 || layer > 31) {
      field_ = "layer";
      Fail("a layer is a whole number from 0 to 31");
    }
    object->SetLayer(layer);
    bool active = object->ActiveSelf();
    ReadValue(data, "active", active);
    object->SetActive(active);
    Transform& t = object->GetTransform();
    Vec3 position = t.LocalPosition();
    ReadValue(data, "position", position);
    t.SetLocalPosition(position);
    // Written only when the key is present, so an included template's rotation stays as it was.
    if (data.contains("rotation")) {
      Quat rotation;
      ReadValue(data, "rotation", rotation);
      t.SetLocalRotation(rotation);
    }
    Vec3 scale = t.LocalScale();
    ReadValue(data, "scale", scale);
    t.SetLocalScale(scale);

    if (data.contains("behaviours")) {
      const json& list = data["behaviours"];
      if (!list.is_array()) {
        field_ = "behaviours";
        Fail("expected a list of behaviours");
      }
      // Behaviours and children listed beside an include are added after those copied from the
      // template; they do not replace them.
      for (const json& entry : list) ParseBehaviour(entry, *object);
    }
    if (data.contains("children")) {
      const json& list = data["children"];
      if (!list.is_array()) {
        field_ = "children";
        Fail("expected a list of objects");
      }
      for (const json& child : list) {
        object->AddChild(ParseObject(child, path));
        // The recursive call leaves the child's path behind, so this object's is put back.
        objectPath_ = path;
      }
    }
    return object;
  }

  // Creates the behaviour, attaches it and then reads fields straight into it. Fields the file
  // does not mention keep their constructed values. Errors name the field as "Type.field".
  void ParseBehaviour(const json& entry, SceneObject& object) {
    field_ = "behaviours";
    if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
      Fail("each behaviour needs a \"type\"");
    }
    const std::string typeName = entry["type"].get<std::string>();
    const TypeInfo* type = resources_.Registry().Find(typeName);
    if (type == nullptr || !type->CanCreate()) Fail("unknown behaviour type \"" + typeName + "\"");
    for (const auto& [key, value] : entry.items()) {
      if (!kBehaviourKeys.contains(key)) Fail(typeName + ": unknown key \"" + key + "\"");
    }
    Behaviour& behaviour = object.AddBehaviour(std::unique_ptr<Behaviour>(type->Create()));
    if (entry.contains("enabled")) {
      field_ = typeName + ".enabled";
      if (!entry["enabled"].is_boolean()) Fail("expected true or false");
      behaviour.SetEnabled(entry["enabled"].get<bool>());
    }
    if (!entry.contains("fields")) return;
    const json& fields = entry["fields"];
    if (!fields.is_object()) Fail(typeName + ": \"fields\" must be an object");
    for (const auto& [key, value] : fields.items()) {
      field_ = typeName + "." + key;
      const FieldInfo* field = type->FindField(key);
      if (field == nullptr) Fail("unknown field");
      field->read(behaviour, value, *this);
      field_.clear();
    }
  }

  // Restores each reference's saved location before looking it up. Paths start at the top of this
  // document's tree, which includes the objects copied from included templates.
  void ResolveReferences(const Template& result) {
    for (Deferred& d : deferred_) {
      objectPath_ = d.objectPath;
      field_ = d.field;
      // The saved field text already contains its indices; leftover ones would be appended a
      // second time.
      indices_.clear();
      SceneObject* target = Resolve(result, d.path);
      if (target == nullptr) Fail("reference to nothing: no object at \"" + d.path + "\"");
      // Without a type the reference is to the object itself; otherwise it is to the first
      // behaviour there of that type or one derived from it.
      if (d.type == nullptr) {
        d.assign(target);
        continue;
      }
      Behaviour* behaviour = target->GetComponent(*d.type);
      if (behaviour == nullptr) Fail("\"" + d.path + "\" has no " + d.type->Name());
      d.assign(behaviour);
    }
  }

  // For "Canvas/Panel", each root named "Canvas" is tried until one has a "Panel" below it. Only
  // the roots are retried this way; below them FindChild keeps to the first match.
  static SceneObject* Resolve(const Template& result, const std::string& path) {
    const std::size_t slash = path.find('/');
    const std::string top = path.substr(0, slash);
    for (const auto& root : result.roots) {
      if (root->Name() != top) continue;
      if (slash == std::string::npos) return root.get();
      if (SceneObject* found = root->FindChild(path.substr(slash + 1))) return found;
    }
    return nullptr;
  }

  std::string file_;
  Resources& resources_;
  std::string objectPath_;
  std::string field_;
  std::vector<std::size_t> indices_;
  std::vector<Deferred> deferred_;
};

}  // namespace

std::shared_ptr<Template> ParseTemplate(const std::string& name, const std::string& file,
                                        const json& document, Resources& resources) {
  Parser parser(file, resources);
  return parser.Parse(name, document);
}

void FieldTraits<Color>::Read(const json& value, Color& out, FieldReader& reader) {
  if (value.is_string()) {
    const std::string text = value.get<std::string>();
    // The digits are checked before std::stoi sees them, as it would accept a sign or a space, or
    // stop early at a bad character. "#FF8000" reads as 1, 128/255 (about 0.502), 0, with alpha 1.
    const bool valid = (text.size() == 7 || text.size() == 9) && text[0] == '#' &&
                       text.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
    if (!valid) reader.Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
    auto channel = [&](std::size_t at) {
      return static_cast<float>(std::stoi(text.substr(at, 2), nullptr, 16)) / 255.0f;
    };
    out = Color{channel(1), channel(3), channel(5), text.size() == 9 ? channel(7) : 1.0f};
    return;
  }
  if (!value.is_array() || (value.size() != 3 && value.size() != 4)) {
    reader.Fail("expected a colour [r, g, b], [r, g, b, a] or \"#RRGGBB\"");
  }
  // Alpha stays 1 when only three channels are given.
  float c[4] = {1, 1, 1, 1};
  for (std::size_t i = 0; i < value.size(); ++i) {
    const std::optional<float> channel = FloatFrom(value[i]);
    if (!channel) reader.Fail("colour channels are numbers from 0 to 1");
    c[i] = *channel;
  }
  out = Color{c[0], c[1], c[2], c[3]};
}

// Writes hex only when every channel is exactly a byte over 255, so that reading it back gives the
// same floats. A channel of 0.5 rounds to 128, but 128/255 is not 0.5, so that colour is written
// as a list. An alpha of 1 is left out in both forms, since Read supplies it.
void FieldTraits<Color>::Write(const Color& value, json& out, FieldWriter&) {
  const float channels[4] = {value.r, value.g, value.b, value.a};
  std::string hex = "#";
  bool exact = true;
  for (int i = 0; i < (value.a == 1.0f ? 3 : 4); ++i) {
    const long byte = std::lround(channels[i] * 255.0f);
    exact = exact && byte >= 0 && byte <= 255 && static_cast<float>(byte) / 255.0f == channels[i];
    const char* digits = "0123456789ABCDEF";
    // The masks keep the index inside the digits even for a channel below 0 or above 1; the text
    // built then is discarded because `exact` is false.
    hex += digits[(byte >> 4) & 15];
    hex += digits[byte & 15];
  }
  if (exact) {
    out = hex;
    return;
  }
  out = json::array();
  for (int i = 0; i < (value.a == 1.0f ? 3 : 4); ++i) out.push_back(WrittenFloat(channels[i]));
}

json WrittenFloat(float value) {
  if (!std::isfinite(value)) return value;  // not reached from data, which holds no such number
  // Whole numbers as the files write them: 2, not 2.0 (and 0, not -0.0).
  if (value == std::trunc(value) && std::abs(value) < 1e15f)
    return static_cast<std::int64_t>(value);
  // The fewest significant digits that read back as the same float (nine always do).
  char text[32];
  for (int digits = 6; digits <= 9; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
    if (std::strtof(text, nullptr) == value) break;
  }
  // Parsed as a double so that the short form survives: 0.1f widened directly would be
  // 0.10000000149, while "0.1" read as a double is written as 0.1.
  return std::strtod(text, nullptr);
}

Vec3 WrittenEulerDegrees(const Quat& rotation) {
  Vec3 degrees = ToEulerDegrees(rotation);
  for (int i = 0; i < 3; ++i) {
    // Rounding to four decimals comes before the range test, so -179.99998 becomes -180 and then
    // 180, giving a half turn a single spelling. The last step turns -0 into 0.
    float d = std::round(degrees[i] * 1e4f) / 1e4f;
    if (d <= -180.0f) d += 360.0f;
    degrees[i] = d == 0.0f ? 0.0f : d;
  }
  return degrees;
}

void FieldTraits<TemplateRef>::Read(const json& value, TemplateRef& out, FieldReader& reader) {
  // Reset first, so null clears whatever the reference held before.
  out = TemplateRef{};
  if (value.is_null()) return;
  if (!value.is_object() || !value.contains("template") || !value["template"].is_string()) {
    reader.Fail("expected {\"template\": \"name\"} or null");
  }
  out.name = value["template"].get<std::string>();
  // Loads the template at once, so a field naming a template that is still being loaded fails just
  // as an include would.
  out.asset = reader.LoadTemplate(out.name);
}

}  // namespace rl
