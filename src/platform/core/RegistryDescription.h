#pragma once

#include <string>

namespace rl {

class BehaviourRegistry;
class Resources;

/// What a tool outside the engine (the level editor) may offer, as JSON text, read from the same
/// registry and files the game loads, so that a new field or prefab reaches it without a second
/// list:
///
///   {"types": [{"name": "CurvePathController", "base": "Behaviour", "creatable": true,
///               "fields": [FIELD, ...]}, ...],
///    "prefabs": [{"name": "prefabs/people/Ally", "root": "Ally", "tag": "Ally",
///                 "holds": ["AllyController", ...]}, ...]}
///   FIELD = {"name": "speed", "kind": "number", "unit": "scene units per second",
///            "playableMin": 0, "playableMinInclusive": false, ...}
///
/// A field says only what applies to it: "unit", "components" (a vector), "choices" (an enum),
/// "refersTo" (a reference), "element" (a list: a FIELD without a name), "min" with
/// "minInclusive" and "max" (the loader refuses values past them), "playableMin" with
/// "playableMinInclusive" (the checker reports values below it), "required" (the checker reports
/// it left empty). Types come in name order with their base classes' fields first; prefabs are
/// every template under the assets' "prefabs" folder in name order, and one that fails to load
/// is listed with its "problem" instead of what it holds.
std::string DescribeRegistry(const BehaviourRegistry& registry, Resources& resources);

}  // namespace rl
