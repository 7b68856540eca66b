#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "platform/core/TemplateRef.h"

namespace rl {

class Resources;

/// Builds a template from the parsed contents of one asset file. The format:
///
///   {"objects": [ OBJECT, ... ]}
///   OBJECT = {"name": "Hero", "tag": "", "layer": 0, "active": true,
///             "position": [x, y, z], "rotation": [x, y, z] (Euler degrees), "scale": [x, y, z],
///             "behaviours": [{"type": "TypeName", "enabled": true, "fields": {...}}, ...],
///             "children": [OBJECT, ...]}
///   or an instance of another template: {"template": "prefabs/Hero", ...overrides as above}
///
/// Every key is optional but "name". Throws AssetError naming `file`, the object and the field.
std::shared_ptr<Template> ParseTemplate(const std::string& name, const std::string& file,
                                        const nlohmann::json& document, Resources& resources);

}  // namespace rl
