/*
 * Answers what a type derives from and which fields it stores by following its base pointers.
 */
#include "platform/core/TypeInfo.h"

namespace rl {

TypeInfo::TypeInfo(std::string name, const TypeInfo* base, Behaviour* (*create)(),
                   std::function<void(std::vector<FieldInfo>&)> describe)
    : name_(std::move(name)), base_(base), create_(create), describe_(std::move(describe)) {}

bool TypeInfo::IsA(const TypeInfo& other) const {
  for (const TypeInfo* t = this; t != nullptr; t = t->base_) {
    // Addresses identify types, as each has one static instance.
    if (t == &other) return true;
  }
  return false;
}

// Built on the first call and then left alone, so pointers from FindField stay valid.
const std::vector<FieldInfo>& TypeInfo::Fields() const {
  if (!fieldsBuilt_) {
    if (base_ != nullptr) fields_ = base_->Fields();
    if (describe_) describe_(fields_);
    fieldsBuilt_ = true;
  }
  return fields_;
}

const FieldInfo* TypeInfo::FindField(std::string_view name) const {
  for (const FieldInfo& field : Fields()) {
    if (field.name == name) return &field;
  }
  return nullptr;
}

}  // namespace rl
