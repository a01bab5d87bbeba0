# NUV_UNITY: compile each library and test program as a few larger files, each of which includes
# several of its sources, so that the Qt and GoogleTest headers are parsed once per batch instead
# of once per source. The build scripts turn it on; a developer's build leaves it off, so that a
# change recompiles only its own file.
#
# CMake's own UNITY_BUILD includes the sources by their absolute paths, which makes every checkout's
# batches differ for ccache (its base directory rewrites the command line, not a file's text). The
# batches written here include each source by its path relative to the batch, which is the same in
# every checkout that keeps its build folder at the same place under the source tree.
option(NUV_UNITY "Compile each target's sources in batches (faster clean builds)" OFF)
set(NUV_UNITY_BATCH 8 CACHE STRING "How many sources one batch of NUV_UNITY includes")

# nuv_unity(target): replaces the target's .cpp sources by batches of NUV_UNITY_BATCH. The sources
# stay in the target (as headers only) for AUTOMOC and the IDE. Sources must not define the same
# internal name twice within one target.
function(nuv_unity target)
    if(NOT NUV_UNITY)
        return()
    endif()
    get_target_property(sources ${target} SOURCES)
    list(FILTER sources INCLUDE REGEX "\\.cpp$")
    # A source compiled with definitions or options of its own keeps its own object.
    foreach(source IN LISTS sources)
        get_source_file_property(definitions ${source} COMPILE_DEFINITIONS)
        get_source_file_property(options ${source} COMPILE_OPTIONS)
        if(definitions OR options)
            list(REMOVE_ITEM sources ${source})
        endif()
    endforeach()
    list(SORT sources)
    list(LENGTH sources count)
    if(count LESS 2)
        return()
    endif()
    list(GET sources -1 last)
    set(dir ${CMAKE_CURRENT_BINARY_DIR}/unity/${target})
    set(batch 0)
    set(inBatch 0)
    set(text "")
    set(batches "")
    foreach(source IN LISTS sources)
        file(RELATIVE_PATH relative ${dir} ${source})
        string(APPEND text "#include \"${relative}\"\n")
        math(EXPR inBatch "${inBatch} + 1")
        if(inBatch EQUAL NUV_UNITY_BATCH OR source STREQUAL last)
            set(file ${dir}/batch_${batch}.cpp)
            # Written only when its text changes, so that a new configure rebuilds nothing.
            file(CONFIGURE OUTPUT ${file} CONTENT "${text}" @ONLY)
            list(APPEND batches ${file})
            math(EXPR batch "${batch} + 1")
            set(inBatch 0)
            set(text "")
        endif()
    endforeach()
    set_source_files_properties(${sources} PROPERTIES HEADER_FILE_ONLY ON)
    target_sources(${target} PRIVATE ${batches})
endfunction()
