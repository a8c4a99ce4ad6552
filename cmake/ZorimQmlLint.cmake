# cmake -DBUILD_DIR=<build> -DTARGET=<qml module target> -P ZorimQmlLint.cmake
# Lints the module's QML with the compiler's category on (ZorimApp/.qmllint.ini) and fails on
# every warning but the gaps of Qt 6.4's own compiler listed below, which no change of ours
# can close, and on every line that tells the linter to look away.
cmake_minimum_required(VERSION 3.19)

# Each pattern is one gap, matched against the whole message.
set(qt_gaps
    # The compiler has no code for block-scoped let/const, bitwise operators (flags such as
    # corners or input hints), optional chaining, or calling a function held in a property.
    "Instruction \"generate_(InitializeBlockDeadTemporalZone|BitAnd|BitOr|GetOptionalLookup|CallValue)\" not implemented"
    # MessageDialog's buttonClicked names an argument type that Qt's type files never declare.
    "type QPlatformDialogHelper::StandardButton for argument 0 cannot be resolved"
    # StackView.push is declared as returning a script value, so its item cannot be cast.
    "invalid cast from QJSValue of QJSValue to const QMetaObject"
    # Properties of Qt's own types are not final, so the compiler cannot rely on their type
    # (QTBUG-98320): a read of Row's spacing through `parent`, of a Flickable's or a window's
    # place. Only a value of Qt's own type: a member of the module's own types is reached by
    # its id or handed in as a typed property.
    "Member [a-zA-Z]+ of Q(Quick|Window)[A-Za-z]* of .* with type Q(Quick|Window)[A-Za-z]* can be shadowed$"
)

set(report ${BUILD_DIR}/${TARGET}_qmllint.json)
file(REMOVE ${report})
# The run fails whenever it warns; the report says whether that was only the gaps.
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${TARGET}_qmllint_json
                OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT EXISTS ${report})
    message(FATAL_ERROR "qmllint wrote no report:\n${output}")
endif()

file(READ ${report} json)
set(found "")
string(JSON file_count LENGTH "${json}" files)
math(EXPR last_file "${file_count} - 1")
foreach(f RANGE ${last_file})
    string(JSON name GET "${json}" files ${f} filename)
    string(JSON success GET "${json}" files ${f} success)
    string(JSON warning_count LENGTH "${json}" files ${f} warnings)
    if(NOT success AND warning_count EQUAL 0)
        string(APPEND found "${name}: not linted\n")
    endif()
    if(warning_count EQUAL 0)
        continue()
    endif()
    math(EXPR last_warning "${warning_count} - 1")
    foreach(w RANGE ${last_warning})
        string(JSON type GET "${json}" files ${f} warnings ${w} type)
        if(type STREQUAL "info")
            continue()
        endif()
        string(JSON text GET "${json}" files ${f} warnings ${w} message)
        string(JSON line GET "${json}" files ${f} warnings ${w} line)
        set(is_gap FALSE)
        foreach(gap IN LISTS qt_gaps)
            if(text MATCHES "${gap}")
                set(is_gap TRUE)
                break()
            endif()
        endforeach()
        if(NOT is_gap)
            string(APPEND found "${name}:${line}: ${text}\n")
        endif()
    endforeach()
endforeach()

# A warning silenced in the source is a warning all the same.
foreach(f RANGE ${last_file})
    string(JSON name GET "${json}" files ${f} filename)
    file(READ ${name} source)
    set(line 1)
    string(FIND "${source}" "qmllint disable" at)
    while(NOT at EQUAL -1)
        string(SUBSTRING "${source}" 0 ${at} before)
        string(REGEX MATCHALL "\n" breaks "${before}")
        list(LENGTH breaks break_count)
        math(EXPR line "${line} + ${break_count}")
        string(APPEND found "${name}:${line}: the linter is told to look away\n")
        math(EXPR after "${at} + 15")
        string(SUBSTRING "${source}" ${after} -1 source)
        string(FIND "${source}" "qmllint disable" at)
    endwhile()
endforeach()

if(found)
    message(FATAL_ERROR "qmllint:\n${found}")
endif()
