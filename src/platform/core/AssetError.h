#pragma once

#include <stdexcept>
#include <string>

namespace rl {

/// Bad asset data: names the file, the object path and the field at fault, and what was wrong.
class AssetError : public std::runtime_error {
 public:
  AssetError(std::string file, std::string objectPath, std::string field, std::string problem);

  const std::string file;
  const std::string objectPath;
  const std::string field;
  const std::string problem;
};

}  // namespace rl
