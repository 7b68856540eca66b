/*
 * Keeps a material's colours in a list searched front to back by name. SetColor overwrites a
 * matching entry or appends a new one, so names stay unique and keep the order in which they were
 * first set; reading from JSON goes through it as well.
 */
#include "platform/render/Material.h"

#include "platform/core/FieldTraits.h"

namespace rl {

void Material::SetColor(std::string_view name, const Color& color) {
  for (auto& [key, value] : properties_) {
    if (key == name) {
      value = color;
      return;
    }
  }
  properties_.emplace_back(std::string(name), color);
}

// The pointer leads into the list itself, so it holds only until the list changes: a SetColor that
// appends may move every entry.
const Color* Material::Find(std::string_view name) const {
  for (const auto& [key, value] : properties_) {
    if (key == name) return &value;
  }
  return nullptr;
}

Color Material::GetColor(std::string_view name) const {
  const Color* found = Find(name);
  return found ? *found : Color{};
}

bool Material::HasColor(std::string_view name) const {
  return Find(name) != nullptr;
}

Color Material::LitColor() const {
  if (const Color* base = Find(kBaseColor)) return *base;
  return MainColor();
}

const Color* Material::ShadeColor() const {
  return Find(kShadeColor);
}

void FieldTraits<Material>::Write(const Material& value, nlohmann::json& out, FieldWriter& writer) {
  out = nlohmann::json::object();
  for (const auto& [name, colour] : value.Properties()) {
    FieldTraits<Color>::Write(colour, out[name], writer);
  }
}

void FieldTraits<Material>::Read(const nlohmann::json& value, Material& out, FieldReader& reader) {
  if (!value.is_object()) {
    reader.Fail("expected an object of colour properties, e.g. {\"_Color\": [1, 0, 0]}");
  }
  // Starting from an empty material drops colours set earlier, so the result holds just what the
  // JSON names.
  out = Material();
  for (const auto& [name, colour] : value.items()) {
    if (name.empty()) reader.Fail("a colour property needs a name");
    Color c;
    FieldTraits<Color>::Read(colour, c, reader);
    out.SetColor(name, c);
  }
}

}  // namespace rl
