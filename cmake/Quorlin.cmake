# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Quorlin developers

# Compile settings shared by every target of ours.
add_library(quorlin_flags INTERFACE)
target_compile_options(quorlin_flags INTERFACE -Wall -Wextra -Wpedantic -Werror)
target_compile_definitions(quorlin_flags INTERFACE
    QT_NO_CAST_FROM_ASCII
    QT_NO_CAST_TO_ASCII
    QT_NO_URL_CAST_FROM_STRING
    QT_USE_QSTRINGBUILDER
    QT_NO_FOREACH
    QT_NO_KEYWORDS)
if(QUORLIN_SANITIZE)
    target_compile_options(quorlin_flags INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
        -fno-sanitize-recover=undefined)
    target_link_options(quorlin_flags INTERFACE -fsanitize=address,undefined)
endif()

if(QUORLIN_TSAN)
    target_compile_options(quorlin_flags INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
    target_link_options(quorlin_flags INTERFACE -fsanitize=thread)
endif()

if(QUORLIN_FUZZ)
    target_compile_options(quorlin_flags INTERFACE -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
    target_link_options(quorlin_flags INTERFACE -fsanitize=address,undefined)
endif()

# quorlin_add_library(NAME DIR LIBS...): a static library of every source file in DIR.
function(quorlin_add_library name dir)
    file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h ${dir}/*.qrc)
    list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
    if(sources MATCHES "\\.cpp")
        add_library(${name} STATIC ${sources})
        target_include_directories(${name} PUBLIC ${dir})
        target_link_libraries(${name} PUBLIC quorlin_flags ${ARGN})
    else()
        # A layer with no code yet still links what it will build on.
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${dir})
        target_link_libraries(${name} INTERFACE quorlin_flags ${ARGN})
    endif()
endfunction()

# quorlin_add_tests(DIR LIBS...): one test executable per tst_*.cpp in DIR, run offscreen by ctest.
function(quorlin_add_tests dir)
    file(GLOB tests CONFIGURE_DEPENDS ${dir}/tst_*.cpp)
    file(GLOB support CONFIGURE_DEPENDS ${dir}/support/*.cpp ${dir}/support/*.h)
    foreach(test_source ${tests})
        get_filename_component(test_name ${test_source} NAME_WE)
        add_executable(${test_name} ${test_source} ${support})
        target_include_directories(${test_name} PRIVATE ${dir} ${dir}/support)
        target_link_libraries(${test_name} PRIVATE quorlin_flags Qt6::Test ${ARGN})
        target_compile_definitions(${test_name} PRIVATE
            QUORLIN_TEST_DATA="${dir}/data"
            QUORLIN_EXAMPLES="${PROJECT_SOURCE_DIR}/examples"
            QUORLIN_BINARY="$<TARGET_FILE_DIR:quorlin>/quorlin")
        add_test(NAME ${test_name} COMMAND ${test_name})
        set_tests_properties(${test_name} PROPERTIES
            ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_LOGGING_RULES=qt.qpa.*=false"
            TIMEOUT 300)
    endforeach()
endfunction()
