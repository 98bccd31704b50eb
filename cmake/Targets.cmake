# Warnings for our own code only; third-party headers come in as system includes. KV_WERROR makes
# them errors.
function(kv_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
                         -Wno-missing-field-initializers $<$<BOOL:${KV_WERROR}>:-Werror>
                         # The page's EM_ASM JavaScript names its arguments $0, $1, ...
                         $<$<BOOL:${EMSCRIPTEN}>:-Wno-dollar-in-identifier-extension>)
endfunction()

# A library made of every .cpp below the given folders (new files are picked up on the next build),
# except those below the folders, or the files, named after EXCEPT.
function(kv_library name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "EXCEPT")
  set(sources)
  foreach(dir IN LISTS arg_UNPARSED_ARGUMENTS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  foreach(dir IN LISTS arg_EXCEPT)
    list(FILTER sources EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${dir}(/|$)")
  endforeach()
  # A platform file with a browser variant beside it (Fonts.cpp, FontsWeb.cpp): the page's build
  # takes the variant in its place, every other build the file itself.
  if(EMSCRIPTEN)
    foreach(source IN LISTS sources)
      if(source MATCHES "^(.*)Web\\.cpp$")
        list(REMOVE_ITEM sources "${CMAKE_MATCH_1}.cpp")
      endif()
    endforeach()
  else()
    list(FILTER sources EXCLUDE REGEX "Web\\.cpp$")
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  kv_warnings(${name})
  # The game's own code is optimised as in Release, with the debug info kept: -O3 takes about a
  # tenth off the frame's processor time, mostly in the body layout and drawing loops.
  target_compile_options(${name} PRIVATE $<$<CONFIG:RelWithDebInfo>:-O3>)
endfunction()
