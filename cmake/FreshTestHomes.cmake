# Empties the test programs' home folders and makes each anew, so that a run starts from what a
# new user has. Run as: cmake -DROOT=folder "-DPROGRAMS=a;b;..." -P FreshTestHomes.cmake
file(REMOVE_RECURSE ${ROOT})
foreach(program ${PROGRAMS})
  file(MAKE_DIRECTORY ${ROOT}/${program})
endforeach()
