# Makes the shop database the tests copy (the FIXTURES_SETUP test of
# tests/CMakeLists.txt):
#   cmake -DCRIABANCO=<tool> -DSCRIPTS=<folder> -DARQUIVO=<file.fdb> -P MakeTemplateDatabase.cmake
# The scripts are the ones a test program would read: DOLVERO_SCRIPTS_DIR of
# the environment when set, the repository's folder otherwise.
foreach(var CRIABANCO SCRIPTS ARQUIVO)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "${var} is not set")
  endif()
endforeach()

if(NOT "$ENV{DOLVERO_SCRIPTS_DIR}" STREQUAL "")
  set(SCRIPTS "$ENV{DOLVERO_SCRIPTS_DIR}")
endif()

# criabanco never overwrites a file: the one of the last run goes first.
file(REMOVE "${ARQUIVO}")
execute_process(COMMAND "${CRIABANCO}" --scripts "${SCRIPTS}" "${ARQUIVO}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  file(REMOVE "${ARQUIVO}")
  message(FATAL_ERROR "criabanco failed (${result})")
endif()

# A shop's database syncs every commit to the disk; the tests' copies need
# not survive the machine, only the process, so their writes stay in the
# system's cache (a commit is written all the same). Each test commits
# often: this saves a tenth of the run.
find_program(FBSVCMGR fbsvcmgr REQUIRED)
execute_process(COMMAND "${FBSVCMGR}" service_mgr user SYSDBA action_properties dbname "${ARQUIVO}"
                        prp_write_mode prp_wm_async RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  file(REMOVE "${ARQUIVO}")
  message(FATAL_ERROR "fbsvcmgr could not switch the template's forced writes off (${result})")
endif()
