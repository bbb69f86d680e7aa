# Drawing one busy frame with SDL's software renderer, off screen and in a (dummy) window.
add_executable(draw_bench ${CMAKE_CURRENT_LIST_DIR}/draw_bench.cpp)
target_link_libraries(draw_bench PRIVATE runtime_sdl benchmark::benchmark)
