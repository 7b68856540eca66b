# Every outside library comes from Debian's packages (scripts/setup installs them).
find_package(glm REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(Threads REQUIRED)
