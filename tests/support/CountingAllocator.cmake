# The allocation counter that tests and benchmarks link to see how often a piece of code
# allocates. An object library, so its replacement operator new is always linked in.
add_library(rl_counting_allocator OBJECT
            "${PROJECT_SOURCE_DIR}/tests/support/CountingAllocator.cpp")
target_include_directories(rl_counting_allocator PUBLIC "${PROJECT_SOURCE_DIR}" "${PROJECT_SOURCE_DIR}/tests")
target_link_libraries(rl_counting_allocator PRIVATE rl_project_options)

# Bullet's own allocations that reach the heap, counted by the physics module's allocator.
add_library(rl_bullet_allocation_count STATIC
            "${PROJECT_SOURCE_DIR}/tests/support/BulletAllocationCount.cpp")
target_include_directories(rl_bullet_allocation_count PUBLIC "${PROJECT_SOURCE_DIR}" "${PROJECT_SOURCE_DIR}/tests")
target_link_libraries(rl_bullet_allocation_count PUBLIC rl_physics PRIVATE rl_project_options)
