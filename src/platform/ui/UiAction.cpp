#include "platform/ui/UiAction.h"

#include "platform/core/Behaviour.h"

namespace rl {

void UiActions::Add(const TypeInfo&, const std::string&, Invoke) {}
const UiActions::Invoke* UiActions::Find(const std::string&, const std::string&, const TypeInfo**) {
  return nullptr;
}
const TypeInfo* UiActions::FindType(const std::string&) {
  return nullptr;
}
std::vector<std::string> UiActions::OperationsOf(const std::string&) {
  return {};
}

bool UiAction::Run() const {
  return false;
}

void FieldTraits<UiAction>::Read(const nlohmann::json&, UiAction&, FieldReader& reader) {
  reader.Fail("not yet");
}
void FieldTraits<UiAction>::Copy(const UiAction& source, UiAction& target, const CopyMap& map) {
  target = source;
  target.target = Ref<Behaviour>(static_cast<Behaviour*>(map.Remap(source.target.Get())));
}

}  // namespace rl
