# The frame that clears a level, with the progress file and achievements.json saved as the
# desktop game saves them.
add_executable(save_bench ${CMAKE_CURRENT_LIST_DIR}/save_bench.cpp ${CMAKE_SOURCE_DIR}/main/services.cpp)
target_link_libraries(save_bench PRIVATE game runtime_sdl benchmark::benchmark)
target_compile_definitions(save_bench PRIVATE ZARVIO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
