# The Windows side: Brivan.exe, the stand-in messenger, the Windows-side and
# end-to-end tests, and the start-up benchmark. ctest runs the test programs
# through the cross-compiling emulator (Wine) when cross-compiling.

set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
add_compile_definitions(UNICODE _UNICODE NOMINMAX _WIN32_WINNT=0x0A00 WINVER=0x0A00)
if(MINGW)
  # Brivan.exe must run without the MinGW runtime DLLs.
  add_link_options(-static -static-libgcc -static-libstdc++)
endif()

# The icon is drawn by a small generator from committed source. When
# cross-compiling it is built with the host's compiler, so no Wine runs at build time.
set(ICON_GEN_SOURCE ${CMAKE_SOURCE_DIR}/res/icon_gen.cpp)
if(CMAKE_CROSSCOMPILING)
  find_program(BRIVAN_HOST_CXX NAMES c++ g++ REQUIRED)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/icon_gen
    COMMAND ${BRIVAN_HOST_CXX} -std=c++20 -O2 ${ICON_GEN_SOURCE} -o ${CMAKE_BINARY_DIR}/icon_gen
    DEPENDS ${ICON_GEN_SOURCE} VERBATIM)
  set(ICON_GEN_COMMAND ${CMAKE_BINARY_DIR}/icon_gen)
  set(ICON_GEN_DEPENDS ${CMAKE_BINARY_DIR}/icon_gen)
else()
  add_executable(icon_gen ${ICON_GEN_SOURCE})
  set(ICON_GEN_COMMAND icon_gen)
  set(ICON_GEN_DEPENDS icon_gen)
endif()
set(RES_DIR ${CMAKE_BINARY_DIR}/res)
file(MAKE_DIRECTORY ${RES_DIR})
add_custom_command(OUTPUT ${RES_DIR}/brivan.ico
  COMMAND ${ICON_GEN_COMMAND} ${RES_DIR}/brivan.ico
  DEPENDS ${ICON_GEN_DEPENDS} VERBATIM)
configure_file(res/brivan.manifest ${RES_DIR}/brivan.manifest COPYONLY)
set_source_files_properties(res/brivan.rc PROPERTIES OBJECT_DEPENDS "${RES_DIR}/brivan.ico;${RES_DIR}/brivan.manifest")

# Win32 code shared by Brivan.exe and its tests.
add_library(brivan_win STATIC
  src/base/file_win.cpp
  src/base/long_path_win.cpp
  src/base/network_win.cpp
  src/base/crash_stack_win.cpp
  src/base/system_error_win.cpp
  src/base/ui_tasks_win.cpp
  src/base/wall_time_win.cpp
  src/store/config_store_win.cpp
  src/program/data_dir_win.cpp
  src/program/log_win.cpp
  src/program/program_icon_win.cpp
  src/avatar/avatar_cache_win.cpp
  src/draw/canvas_win.cpp
  src/zalo/hosting_win.cpp
  src/zalo/job_meter_win.cpp
  src/zalo/launch_win.cpp
  src/zalo/user_folders_win.cpp
  src/zalo/process_pace_win.cpp
  src/zalo/zalo_processes_win.cpp
  src/zalo/zalo_stamp_win.cpp
  src/zalo/locate_zalo_win.cpp
  src/zalo/window_search_win.cpp
  src/zalo/window_probes_win.cpp
  src/watcher/automation_reader_win.cpp
  src/watcher/uia_reader_win.cpp
  src/watcher/watcher_win.cpp
  src/tray/taskbar_badge_win.cpp
  src/tray/tray_win.cpp
  src/storage/disk_win.cpp
  src/storage/folder_identity_win.cpp
  src/storage/storage_worker_win.cpp
  src/storage/tree_copy_win.cpp
  src/storage/profile_move_win.cpp
  src/state/app_state_win.cpp
  src/state/config_saving_win.cpp
  src/state/notifications_win.cpp
  src/state/placement_win.cpp
  src/state/reader_events_win.cpp
  src/state/zalo_focus_win.cpp
  src/session/config_edits_win.cpp
  src/session/session_commands_win.cpp
  src/session/storage_commands_win.cpp
  src/session/zalo_windows_win.cpp
  src/session/zalo_window_events_win.cpp
  src/dialog/account_dialog_win.cpp
  src/dialog/dialog_window_win.cpp
  src/actions/account_menu_win.cpp
  src/actions/add_account_win.cpp
  src/actions/avatar_commands_win.cpp
  src/actions/file_dialog_win.cpp
  src/actions/move_data_win.cpp
  src/actions/popup_win.cpp
  src/actions/quit_win.cpp
  src/actions/settings_menu_win.cpp
  src/actions/tray_menu_win.cpp
  src/ui/accessible_win.cpp
  src/ui/main_accessible_win.cpp
  src/draw/system_colours_win.cpp
  src/ui/keyboard_win.cpp
  src/ui/quick_switcher_win.cpp
  src/ui/sidebar_drag_win.cpp
  src/ui/command_win.cpp
  src/ui/ui_win.cpp
  src/main/crash_win.cpp
  src/main/own_profile_win.cpp
  src/main/main_window_win.cpp
  src/main/shell_events_win.cpp
  src/main/startup_trace_win.cpp
)
target_link_libraries(brivan_win PUBLIC brivan_portable gdiplus comctl32 comdlg32 shell32 ole32 oleaut32 uuid advapi32 user32 gdi32 psapi bcrypt version iphlpapi)

# MinGW-w64 10 lacks the UI Automation client interfaces: generate the headers
# from Wine's IDL files with widl. A toolchain that has them uses its own.
include(CheckCXXSourceCompiles)
check_cxx_source_compiles("#include <windows.h>
#include <uiautomationclient.h>
int main() { IUIAutomation* p = nullptr; (void)p; return 0; }" BRIVAN_HAS_UIA_CLIENT)
if(NOT BRIVAN_HAS_UIA_CLIENT)
  find_program(BRIVAN_WIDL NAMES x86_64-w64-mingw32-widl widl REQUIRED)
  find_path(BRIVAN_WINE_IDL_DIR uiautomationclient.idl PATHS /usr/include/wine/wine/windows
    NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
  set(UIA_DIR ${CMAKE_BINARY_DIR}/generated/uia)
  file(MAKE_DIRECTORY ${UIA_DIR})
  foreach(name uiautomationcore uiautomationclient)
    add_custom_command(OUTPUT ${UIA_DIR}/${name}.h
      COMMAND ${BRIVAN_WIDL} -I${BRIVAN_WINE_IDL_DIR} -h -o ${UIA_DIR}/${name}.h ${BRIVAN_WINE_IDL_DIR}/${name}.idl
      DEPENDS ${BRIVAN_WINE_IDL_DIR}/${name}.idl VERBATIM)
  endforeach()
  add_custom_target(uia_headers DEPENDS ${UIA_DIR}/uiautomationcore.h ${UIA_DIR}/uiautomationclient.h)
  add_dependencies(brivan_win uia_headers)
  target_include_directories(brivan_win BEFORE PUBLIC ${UIA_DIR})
endif()

add_executable(Brivan WIN32 src/main/startup_win.cpp res/brivan.rc)
target_link_libraries(Brivan PRIVATE brivan_win)
target_include_directories(Brivan PRIVATE ${RES_DIR})
# Sections start on page boundaries in the file too, so that they can be mapped
# from it: under Wine a program whose sections are not page-aligned in its file
# is copied into private memory instead (3 MB of Brivan's, read from /proc).
target_link_options(Brivan PRIVATE -municode -Wl,--file-alignment,0x1000)

# The stand-in messenger, named as the real program is.
add_executable(standin WIN32 tests/standin/standin_win.cpp)
target_link_libraries(standin PRIVATE brivan_win)
target_link_options(standin PRIVATE -municode)
set_target_properties(standin PROPERTIES OUTPUT_NAME Zalo RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin/standin)

# What the tests share: temporary folders, launching Brivan.exe with its own
# data folder, waiting for windows and files.
add_library(test_harness STATIC tests/harness/harness_win.cpp tests/harness/accessible_reader_win.cpp
  tests/harness/window_automation_win.cpp)
target_include_directories(test_harness PUBLIC tests)
target_link_libraries(test_harness PUBLIC brivan_win GTest::gmock oleacc)

add_executable(win_tests
  tests/win/main_win.cpp
  tests/win/data_dir_win_test.cpp
  tests/win/log_win_test.cpp
  tests/win/config_store_win_test.cpp
  tests/win/config_saving_win_test.cpp
  tests/win/accessible_win_test.cpp
  tests/win/click_win_test.cpp
  tests/win/high_contrast_win_test.cpp
  tests/win/locate_zalo_win_test.cpp
  tests/win/resources_win_test.cpp
  tests/win/program_imports_win_test.cpp
  tests/win/sessions_win_test.cpp
  tests/win/window_probes_win_test.cpp
  tests/win/paint_win_test.cpp
  tests/win/job_meter_win_test.cpp
  tests/win/popup_win_test.cpp
  tests/win/uia_reader_win_test.cpp
  tests/win/fake_automation_win.cpp
  tests/win/automation_reader_win_test.cpp
  tests/win/tray_win_test.cpp
  tests/win/taskbar_badge_win_test.cpp
  tests/win/avatar_win_test.cpp
  tests/win/storage_win_test.cpp
  tests/win/profile_move_win_test.cpp
  tests/win/settings_win_test.cpp
  tests/win/account_dialog_win_test.cpp
  tests/win/watcher_chain_win_test.cpp
  tests/win/icon.rc
)
set_source_files_properties(tests/win/icon.rc PROPERTIES OBJECT_DEPENDS "${RES_DIR}/brivan.ico")
target_include_directories(win_tests PRIVATE ${RES_DIR})
target_link_libraries(win_tests PRIVATE test_harness)
add_dependencies(win_tests Brivan standin)

add_executable(e2e_tests
  tests/win/main_win.cpp
  tests/e2e/startup_e2e_test.cpp
  tests/e2e/sessions_e2e_test.cpp
  tests/e2e/sidebar_e2e_test.cpp
  tests/e2e/tray_e2e_test.cpp
  tests/e2e/storage_e2e_test.cpp
  tests/e2e/accounts_e2e_test.cpp
  tests/e2e/lifecycle_e2e_test.cpp
  tests/e2e/quiet_e2e_test.cpp
  tests/e2e/keyboard_e2e_test.cpp
  tests/e2e/menus_e2e_test.cpp
  tests/e2e/busy_e2e_test.cpp
  tests/e2e/crash_e2e_test.cpp
  tests/e2e/accessible_e2e_test.cpp
  tests/e2e/typing_e2e_test.cpp
  tests/e2e/update_e2e_test.cpp
  tests/e2e/rest_e2e_test.cpp
)
target_link_libraries(e2e_tests PRIVATE test_harness)
# minimal_window stands for a program a chat opens, record_open for the browser
# and the file manager.
add_executable(record_open WIN32 tests/e2e/record_open_win.cpp)
target_link_libraries(record_open PRIVATE brivan_portable shell32)
target_link_options(record_open PRIVATE -municode)
# The UI Automation the end-to-end tests register where Wine has none.
add_library(window_automation SHARED tests/e2e/window_automation_win.cpp tests/win/fake_automation_win.cpp)
set_target_properties(window_automation PROPERTIES PREFIX "")
target_include_directories(window_automation PRIVATE tests/win)
target_link_libraries(window_automation PRIVATE brivan_win ole32 oleaut32)
add_dependencies(e2e_tests Brivan standin minimal_window record_open window_automation)
# The Windows-side tests and the end-to-end tests in shards run side by side,
# each in a Wine prefix and on an Xvfb display of its own (Brivan.exe is one copy
# per prefix, and keys and focus are per display). The first shard holds the
# suites that time clicks or wait for keys, focus and the foreground, which a
# loaded machine can hold up (the test command runs it once nothing is being
# built); the typing suite, which then still missed keys with other runs beside
# it, runs alone; the others are split in two by their measured times, and a
# new suite lands in the last.
set(E2E_TYPING_SUITES "BothModes/TypingE2e.*")
set(E2E_FIRST_SUITES "BothModes/BusyZalos.*:BusyE2e.*:KeyboardE2e.*:KeyboardInZaloE2e.*:KeyboardAttachedE2e.*:\
SidebarE2e.*:Sessions.*")
set(E2E_SECOND_SUITES "RestE2e.*:Modes/LifecycleHang.*:Tray.*:ZaloUpdate.*")
add_test(NAME win_tests COMMAND win_tests)
add_test(NAME e2e_tests_1 COMMAND e2e_tests --gtest_filter=${E2E_FIRST_SUITES})
add_test(NAME e2e_tests_2 COMMAND e2e_tests --gtest_filter=${E2E_SECOND_SUITES})
add_test(NAME e2e_tests_3 COMMAND e2e_tests --gtest_filter=${E2E_TYPING_SUITES})
add_test(NAME e2e_tests_4 COMMAND e2e_tests
  --gtest_filter=-${E2E_FIRST_SUITES}:${E2E_SECOND_SUITES}:${E2E_TYPING_SUITES})
foreach(test win_tests e2e_tests_1 e2e_tests_2 e2e_tests_3 e2e_tests_4)
  set_tests_properties(${test} PROPERTIES TIMEOUT 900
    ENVIRONMENT "BRIVAN_WINE_PREFIX=${CMAKE_SOURCE_DIR}/build/wine/${test};DISPLAY=")
endforeach()

# Renders the main screens into PNG files (scripts/screenshots.sh).
add_executable(screenshots tests/screens/screenshots_win.cpp)
target_link_libraries(screenshots PRIVATE test_harness)
add_dependencies(screenshots Brivan standin)

# The package tests' probe for a program's window.
add_executable(wait_window tests/package/wait_window_win.cpp)
target_link_options(wait_window PRIVATE -municode)

add_executable(minimal_window WIN32 bench/minimal_window_win.cpp)
target_link_options(minimal_window PRIVATE -municode)
add_executable(startup_bench bench/startup_bench_win.cpp)
target_link_libraries(startup_bench PRIVATE test_harness)
add_dependencies(startup_bench Brivan minimal_window)
add_executable(paint_bench bench/paint_bench_win.cpp)
target_link_libraries(paint_bench PRIVATE test_harness)
add_dependencies(paint_bench Brivan)
add_executable(session_bench bench/session_bench_win.cpp)
target_link_libraries(session_bench PRIVATE test_harness)
add_dependencies(session_bench Brivan standin)
add_executable(ending_bench bench/ending_bench_win.cpp)
target_link_libraries(ending_bench PRIVATE test_harness)
add_dependencies(ending_bench Brivan standin)
add_executable(busy_bench bench/busy_bench_win.cpp)
target_link_libraries(busy_bench PRIVATE test_harness)
add_dependencies(busy_bench Brivan standin)
add_executable(rest_bench bench/rest_bench_win.cpp bench/process_memory_win.cpp)
target_link_libraries(rest_bench PRIVATE test_harness)
add_dependencies(rest_bench Brivan standin)
add_executable(resize_bench bench/resize_bench_win.cpp)
target_link_libraries(resize_bench PRIVATE test_harness)
add_dependencies(resize_bench Brivan standin)
add_executable(watcher_glue_bench bench/watcher_glue_bench_win.cpp tests/win/fake_automation_win.cpp)
target_link_libraries(watcher_glue_bench PRIVATE brivan_win)
target_include_directories(watcher_glue_bench PRIVATE tests/win)
add_executable(memory_bench bench/memory_bench_win.cpp bench/process_memory_win.cpp)
target_link_libraries(memory_bench PRIVATE test_harness)
add_dependencies(memory_bench Brivan standin minimal_window)
add_executable(soak_bench bench/soak_bench_win.cpp bench/process_memory_win.cpp)
target_link_libraries(soak_bench PRIVATE test_harness)
add_dependencies(soak_bench Brivan standin)
add_executable(meter_bench bench/meter_bench_win.cpp)
target_link_libraries(meter_bench PRIVATE test_harness)
add_dependencies(meter_bench standin)
