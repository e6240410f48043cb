# cmake -DSOURCE=r -DCOPY=dir -DLIBRARY=dir -DR=R -P InstallCopy.cmake
# Copies the package without what an earlier build left in it, and installs the copy.
file(REMOVE_RECURSE "${COPY}")
file(COPY "${SOURCE}/" DESTINATION "${COPY}" PATTERN "*.o" EXCLUDE PATTERN "*.so" EXCLUDE
     PATTERN "core" EXCLUDE PATTERN "extdata" EXCLUDE PATTERN "Makevars" EXCLUDE PATTERN "CMakeLists.txt" EXCLUDE
     PATTERN "InstallCopy.cmake" EXCLUDE)
file(MAKE_DIRECTORY "${LIBRARY}")
execute_process(COMMAND "${R}" CMD INSTALL --no-test-load -l "${LIBRARY}" "${COPY}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "R CMD INSTALL failed")
endif()
