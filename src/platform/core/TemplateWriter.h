#pragma once

#include <string>
#include <vector>

namespace rl {

class SceneObject;
struct Template;

/// The asset format's version this game writes and reads up to. A file without "formatVersion"
/// is read as version 1.
inline constexpr int kAssetFormatVersion = 1;

/// Turns hierarchies back into the assets' format (see TemplateParser.h), so that reading the text
/// gives the same objects again. An object included from another template is written as that
/// include with what differs from it, as the format allows (its name, tag, layer, active flag and
/// pose, and the behaviours and children added after the template's own); one whose template's
/// part was changed beyond that is written in full. Everything else is written in full, with
/// only the fields that differ from a new behaviour's. References become paths from the top
/// level. Throws AssetError naming `file`, the object and the field for what cannot be written:
/// a reference to an object outside `roots`.
std::string WriteTemplate(const std::vector<const SceneObject*>& roots, const std::string& file);
std::string WriteTemplate(const Template& source, const std::string& file);

}  // namespace rl
