#pragma once

// What a header needs to declare stored fields: the field list a Describe fills, references to
// objects and templates, and enumerations stored by name. How each kind is read from data is in
// FieldTraits.h, which brings the whole JSON library and so belongs in .cpp files only.

#include "platform/core/FieldInfo.h"
#include "platform/core/Object.h"
#include "platform/core/TemplateRef.h"

namespace rl {

/// Specialise with `static constexpr std::pair<const char*, E> entries[] = {...};` to store an
/// enumeration by name.
template <class E>
struct EnumNames;

}  // namespace rl
