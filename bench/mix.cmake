# Mixing one device block: the music and a few one-shots through the headroom and the limiter.
add_executable(mix_bench ${CMAKE_CURRENT_LIST_DIR}/mix_bench.cpp)
target_link_libraries(mix_bench PRIVATE runtime_sdl benchmark::benchmark)
