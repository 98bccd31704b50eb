# The build for the page (emcmake): the same game over the libraries of the web prefix that
# scripts/web-deps builds (KV_WEB_PREFIX), with the browser variants of the platform files. There
# is no librsvg (the pictures come drawn by the native render_pictures, KV_RENDER_PICTURES), no
# libcurl (HTTP is the browser's fetch), no fontconfig (the fonts travel in the page's data) and no
# libepoxy (WebGL is GL ES 2 itself). Nothing here uses threads: the page runs without them.
if(NOT KV_WEB_PREFIX OR NOT EXISTS "${KV_WEB_PREFIX}/lib/libcairo.a")
  message(FATAL_ERROR "KV_WEB_PREFIX must name the library prefix that scripts/web-deps built")
endif()
if(NOT KV_RENDER_PICTURES OR NOT EXISTS "${KV_RENDER_PICTURES}")
  message(FATAL_ERROR "KV_RENDER_PICTURES must name the native render_pictures tool")
endif()
if(KV_BUILD_TESTS)
  message(FATAL_ERROR "the page's build has no tests: configure it with -DKV_BUILD_TESTS=OFF")
endif()

# Plain (non-system) include paths, so that they come before the SDL 1 headers that emcc puts on
# every compiler's include path.
function(kv_web_library name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "INCLUDES;LIBS")
  add_library(kv_web_${name} INTERFACE)
  target_include_directories(kv_web_${name} INTERFACE ${arg_INCLUDES})
  set(files)
  foreach(lib IN LISTS arg_LIBS)
    list(APPEND files ${KV_WEB_PREFIX}/lib/lib${lib}.a)
  endforeach()
  target_link_libraries(kv_web_${name} INTERFACE ${files})
  add_library(PkgConfig::${name} ALIAS kv_web_${name})
endfunction()

set(prefix_include ${KV_WEB_PREFIX}/include)
kv_web_library(SDL2 INCLUDES ${prefix_include}/SDL2 LIBS SDL2)
kv_web_library(SDL2_MIXER INCLUDES ${prefix_include}/SDL2 LIBS SDL2_mixer)
kv_web_library(ZLIB INCLUDES ${prefix_include} LIBS z)
kv_web_library(CAIRO INCLUDES ${prefix_include}/cairo ${prefix_include}/freetype2 ${prefix_include}
               LIBS cairo pixman-1 freetype png16 z)
# The GL ES 2 header stands in for libepoxy's (web/include/epoxy/gl.h).
kv_web_library(EPOXY INCLUDES ${PROJECT_SOURCE_DIR}/web/include)
# HTTP goes through the browser (HttpClientWeb.cpp): nothing to link.
kv_web_library(CURL)

# nlohmann/json is header-only; its Debian headers are taken on their own, without the rest of
# /usr/include, which belongs to the host's C library.
set(json_dir ${PROJECT_BINARY_DIR}/json-include)
if(NOT EXISTS /usr/include/nlohmann/json.hpp)
  message(FATAL_ERROR "nlohmann/json.hpp is missing (Debian's nlohmann-json3-dev)")
endif()
file(MAKE_DIRECTORY ${json_dir})
file(CREATE_LINK /usr/include/nlohmann ${json_dir}/nlohmann SYMBOLIC)
add_library(kv_web_json INTERFACE)
target_include_directories(kv_web_json SYSTEM INTERFACE ${json_dir})
add_library(nlohmann_json::nlohmann_json ALIAS kv_web_json)

# No threads in the page (no SharedArrayBuffer, so no cross-origin isolation is needed).
add_library(kv_web_threads INTERFACE)
add_library(Threads::Threads ALIAS kv_web_threads)

# The game's code throws and catches: JavaScript-based exceptions, the variant the prebuilt C++
# library comes in.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# The fonts that Fonts.cpp asks for by family, from Debian's font packages.
set(KV_WEB_FONTS
    /usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf
    /usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf
    /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
    /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)

# The page's program: kelvora.js and kelvora.wasm, the fonts in kelvora.data, index.html beside.
function(kv_web_page target)
  set(fonts_dir ${PROJECT_BINARY_DIR}/fonts)
  file(MAKE_DIRECTORY ${fonts_dir})
  foreach(font IN LISTS KV_WEB_FONTS)
    if(NOT EXISTS ${font})
      message(FATAL_ERROR "font ${font} is missing (Debian's fonts-liberation and fonts-dejavu-core)")
    endif()
    file(COPY ${font} DESTINATION ${fonts_dir})
  endforeach()
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
  # Our own SDL resumes the page's audio at the first touch or key through these. The names
  # start with '$', which no shell may see: emcc reads them from a file.
  set(library_funcs ${PROJECT_BINARY_DIR}/library-funcs.txt)
  file(WRITE ${library_funcs} "$autoResumeAudioContext\n$dynCall\n")
  target_link_options(${target} PRIVATE
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728 -sTOTAL_STACK=4194304
    -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=1
    -sFETCH=1 -lidbfs.js -sFORCE_FILESYSTEM=1
    "-sEXPORTED_FUNCTIONS=['_main','_kv_state','_kv_frames','_kv_turns_ms','_kv_dialog_answer','_kv_text_input','_kv_save']"
    "-sEXPORTED_RUNTIME_METHODS=['ccall','UTF8ToString','FS']"
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${library_funcs}
    -sENVIRONMENT=web
    "SHELL:--preload-file ${fonts_dir}@/fonts")
  set(page ${PROJECT_SOURCE_DIR}/web/index.html)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy ${page} $<TARGET_FILE_DIR:${target}>/index.html
    VERBATIM)
endfunction()
