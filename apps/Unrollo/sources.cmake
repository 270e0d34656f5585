# Unrollo's program sources, shared by the phone build and the native builds (the fuzz target and
# the benchmark's native decoder).
set(UNROLLO_SOURCES walk.cpp names.cpp outname.cpp output.cpp unpack.cpp codes.cpp unpack15.cpp unpack20.cpp
    unpack29.cpp)
