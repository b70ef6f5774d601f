# The viewer page in a real browser: Debian's chromium driven by
# playwright-core, which the test installs from the npm registry (the
# versions package-lock.json pins) into the build folder.
find_program(PCB9_NPM npm)
find_program(PCB9_NODE node)
set(PCB9_VIEWER_NODE_DIR ${CMAKE_BINARY_DIR}/tests/html-node)
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/html/package.json ${PCB9_VIEWER_NODE_DIR}/package.json COPYONLY)
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/html/package-lock.json ${PCB9_VIEWER_NODE_DIR}/package-lock.json COPYONLY)
add_test(NAME html.viewer_packages
  COMMAND ${PCB9_NPM} ci --no-audit --no-fund --loglevel=error
  WORKING_DIRECTORY ${PCB9_VIEWER_NODE_DIR})
set_tests_properties(html.viewer_packages PROPERTIES FIXTURES_SETUP viewer_packages LABELS html TIMEOUT 300)
add_test(NAME html.viewer_in_browser
  COMMAND ${PCB9_NODE} ${CMAKE_CURRENT_SOURCE_DIR}/html/viewer_test.js ${CMAKE_BINARY_DIR}/bin
          ${PROJECT_SOURCE_DIR} ${CMAKE_BINARY_DIR}/tests/html-work ${PCB9_VIEWER_NODE_DIR}/node_modules)
# One browser at a time, beside nothing else: it is the heaviest test.
set_tests_properties(html.viewer_in_browser PROPERTIES FIXTURES_REQUIRED viewer_packages LABELS html
  TIMEOUT 600 RUN_SERIAL TRUE)
