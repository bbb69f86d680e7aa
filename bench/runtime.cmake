# The engine's frame, timed: runtime_bench runs world::step() on levels of 100 to 10,000 entities
# and on one level's worth of terrain and movers.
add_executable(runtime_bench ${CMAKE_CURRENT_LIST_DIR}/runtime_bench.cpp)
target_link_libraries(runtime_bench PRIVATE runtime benchmark::benchmark)
