/*
 * Ties sound names in data files to the recipe table: Read checks a name against it and Describe
 * offers the same names as choices, so recipes must be registered before either runs.
 */
#include "platform/audio/SoundName.h"

#include "platform/audio/SoundLibrary.h"
#include "platform/core/FieldTraits.h"

namespace rl {

void FieldTraits<SoundName>::Read(const nlohmann::json& value, SoundName& out,
                                  FieldReader& reader) {
  if (!value.is_string())
    reader.Fail("expected a sound name, got " + std::string(value.type_name()));
  const std::string name = value.get<std::string>();
  if (!name.empty() && !SoundLibrary::Knows(name)) {
    std::string known;
    // Lists the valid names in the message, with a separator before each but the first: "a, b, c".
    for (const std::string& n : SoundLibrary::Names()) known += (known.empty() ? "" : ", ") + n;
    reader.Fail("no sound is called \"" + name + "\" (there are " + known + ")");
  }
  out.name = name;
}

void FieldTraits<SoundName>::Write(const SoundName& value, nlohmann::json& out, FieldWriter&) {
  out = value.name;
}

void FieldTraits<SoundName>::Describe(FieldDescription& d) {
  d.kind = FieldKind::Choice;
  d.choices = {""};
  for (const std::string& name : SoundLibrary::Names()) d.choices.push_back(name);
}

}  // namespace rl
