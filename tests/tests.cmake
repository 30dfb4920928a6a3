# The test programs' sources, folder by folder, one program for each group of
# layers. ctest runs every test as a process of its own, and a sanitized
# program's start grows with its size: small programs keep a thousand starts
# cheap.

# Shared by every program: the helpers in support/ and the golden cases.
set(ZQ_TEST_SUPPORT_SOURCES
  tests/golden/golden_cases.cpp
  tests/support/fat_folder.cpp tests/support/png_reading.cpp tests/support/power_cut.cpp tests/support/program_session.cpp
    tests/support/shell_command.cpp tests/support/temporary_folder.cpp
)

# The machine, the records and the synthesiser.
set(ZQ_TESTS_model
  tests/model/calibration_record_test.cpp tests/model/evaluation_fuzz_test.cpp
    tests/model/evaluation_shortcut_test.cpp tests/model/evaluation_test.cpp
    tests/model/function_set_test.cpp
    tests/model/number_text_test.cpp tests/model/numeric_helpers_test.cpp tests/model/real48_test.cpp
    tests/model/real_power_shortcut_test.cpp tests/model/short_string_test.cpp
  tests/platform/checked_file_test.cpp tests/platform/drawing_recorder_test.cpp
    tests/platform/graphics_drawing_test.cpp tests/platform/graphics_text_test.cpp
    tests/platform/painter_test.cpp tests/platform/power_cut_test.cpp tests/platform/shown_words_test.cpp
    tests/platform/stroked_font_test.cpp
    tests/platform/text_console_test.cpp
  tests/sound/synthesiser_test.cpp
)

# The screens and the shell, on the headless host, and the golden table.
set(ZQ_TESTS_screens
  tests/calibration/calibration_screen_test.cpp
  tests/data/documents_test.cpp
  tests/editor/constant_entry_test.cpp tests/editor/editing_and_plotting_test.cpp
    tests/editor/editor_session.cpp tests/editor/form_lines_test.cpp
    tests/editor/function_editor_test.cpp tests/editor/selection_screen_test.cpp
  tests/files/file_menu_test.cpp tests/files/file_name_entry_test.cpp
    tests/files/file_operations_test.cpp tests/files/saves_power_cut_test.cpp
  tests/golden/golden_table_test.cpp
  tests/graphics/formula_caption_test.cpp tests/graphics/frame_primitives_test.cpp
    tests/graphics/graphics_session_test.cpp tests/graphics/standard_frame_test.cpp
  tests/patterns/math_patterns_test.cpp tests/patterns/timed_pause_test.cpp
  tests/plot/axes_and_grid_test.cpp tests/plot/calibrated_plots_test.cpp
    tests/plot/plot_parameters_screen_test.cpp
    tests/plot/plot_screen_test.cpp tests/plot/plot_trace_test.cpp
    tests/plot/pointer_readout_test.cpp
    tests/plot/points_of_interest_test.cpp tests/plot/progress_bar_test.cpp
  tests/robustness/damaged_files_test.cpp tests/robustness/key_fuzz_test.cpp
  tests/shell/command_line_test.cpp tests/shell/documented_sessions_test.cpp
    tests/shell/main_menu_test.cpp
    tests/shell/program_folder_test.cpp tests/shell/start_up_test.cpp
    tests/shell/unsaved_work_test.cpp
  tests/storage/file_list_test.cpp
  tests/viewer/text_document_viewer_test.cpp
)

# The hosts: headless, snapshots and the window.
set(ZQ_TESTS_hosts
  tests/host/close_question_test.cpp tests/host/fixed_clock_test.cpp tests/host/key_script_test.cpp
    tests/host/presenting_pace_test.cpp tests/host/readout_strip_test.cpp
    tests/host/screenshot_test.cpp
    tests/host/scripted_session_test.cpp tests/host/sdl_keys_test.cpp
    tests/host/sdl_loading_test.cpp tests/host/snapshot_test.cpp
    tests/host/window_closing_test.cpp tests/host/window_keys_test.cpp tests/host/window_notice_test.cpp
    tests/host/window_output_test.cpp
    tests/host/window_frame_test.cpp tests/host/window_picture_test.cpp
    tests/host/canvas_picture_test.cpp
    tests/host/window_presenting_test.cpp tests/host/window_session_test.cpp
    tests/host/plot_wait_keys_test.cpp tests/host/trace_mark_test.cpp
    tests/host/window_plot_keys_test.cpp tests/host/graphics_text_reading_test.cpp
)

# zqtool.
set(ZQ_TESTS_tool
  tests/tool/finished_plot_test.cpp tests/tool/listen_command_test.cpp tests/tool/output_file_test.cpp
    tests/tool/paper_test.cpp tests/tool/plain_face_test.cpp tests/tool/points_command_test.cpp
    tests/tool/render_output_test.cpp tests/tool/render_test.cpp tests/tool/worksheet_test.cpp
    tests/tool/zqtool_test.cpp
)

# The installed command, its first copies and the Debian package.
set(ZQ_TESTS_install
  tests/install/debian_package_test.cpp tests/install/first_copies_test.cpp
    tests/install/installed_program_test.cpp
)

set(ZQ_TEST_PROGRAMS model screens hosts tool install)
list(TRANSFORM ZQ_TEST_SUPPORT_SOURCES PREPEND ${CMAKE_CURRENT_LIST_DIR}/../)
foreach(program ${ZQ_TEST_PROGRAMS})
  list(TRANSFORM ZQ_TESTS_${program} PREPEND ${CMAKE_CURRENT_LIST_DIR}/../)
endforeach()
