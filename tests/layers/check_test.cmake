# Runs the layer check on small trees and fails unless it finds what each tree holds.
#   cmake -DCHECK=<LayerCheck.cmake> -P check_test.cmake
set(here ${CMAKE_CURRENT_LIST_DIR})

function(run_check root layers)
  execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${root} -DLAYERS=${layers} -P ${CHECK}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE text ERROR_VARIABLE text)
  set(rc ${rc} PARENT_SCOPE)
  set(text "${text}" PARENT_SCOPE)
endfunction()

macro(fail message)
  message(FATAL_ERROR "${message}\n--- the check said:\n${text}")
endmacro()

# The world's food includes the controller on its third line: that and nothing else fails. The
# renderer's allowed include passes, a commented-out include is no include, and the screens'
# entry, which no include uses any more, is noted.
run_check(${here}/tree ${here}/Layers.cmake)
if(rc EQUAL 0)
  fail("an upward include passed")
endif()
string(REGEX MATCHALL "[^\n]*must not include[^\n]*" faults "${text}")
list(LENGTH faults count)
if(NOT count EQUAL 1)
  fail("expected one upward include, found ${count}")
endif()
if(NOT faults MATCHES "^game/food/Food.cpp:3: includes game/Logic.h: layer world must not include layer app")
  fail("the upward include was reported at the wrong place")
endif()
if(NOT text MATCHES "allowed include .screens -> game/Logic.h. is no longer used")
  fail("the unused entry was not noted")
endif()
if(text MATCHES "render -> game/Logic.h. is no longer used")
  fail("a used entry was noted as unused")
endif()

# Allowed, the same include passes.
run_check(${here}/tree ${here}/AllowFood.cmake)
if(NOT rc EQUAL 0)
  fail("an allowed include failed")
endif()

# A file in no layer fails.
run_check(${here}/stray ${here}/Layers.cmake)
if(rc EQUAL 0)
  fail("a file in no layer passed")
endif()
if(NOT text MATCHES "odd/Thing.cpp: belongs to no layer")
  fail("the file in no layer was not named")
endif()
