#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Fields.h"
#include "platform/core/Math.h"

namespace rl {

/// The colours of one renderer's own material instance, by property name. The main colour is
/// the property "_Color". The lit shader reads "_BaseColor" when it is set, else the main colour,
/// as the colour of the side facing the light, and "_SColor", when set, as the colour of the side
/// turned away (else a darker shade of the base colour).
class Material {
 public:
  static constexpr std::string_view kMainColor = "_Color";
  static constexpr std::string_view kBaseColor = "_BaseColor";
  static constexpr std::string_view kShadeColor = "_SColor";

  Color MainColor() const { return GetColor(kMainColor); }
  void SetMainColor(const Color& color) { SetColor(kMainColor, color); }

  void SetColor(std::string_view name, const Color& color);
  /// The property's colour; white for a property never set.
  Color GetColor(std::string_view name) const;
  bool HasColor(std::string_view name) const;

  /// The colour of the lit side.
  Color LitColor() const;
  /// The colour of the side away from the light, when "_SColor" is set.
  const Color* ShadeColor() const;

  const std::vector<std::pair<std::string, Color>>& Properties() const { return properties_; }

 private:
  const Color* Find(std::string_view name) const;
  std::vector<std::pair<std::string, Color>> properties_;
};

/// Stored as {"_Color": [1, 0, 0], "_SColor": "#202020"}: property names to colours.
template <>
struct FieldTraits<Material> {
  static void Read(const nlohmann::json& value, Material& out, FieldReader& reader);
  static void Copy(const Material& source, Material& target, const CopyMap&) { target = source; }
  static void Write(const Material& value, nlohmann::json& out, FieldWriter& writer);
};

}  // namespace rl
