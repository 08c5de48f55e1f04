// The one place that brings in a host's declarations of the MEX interface:
// the real host's mex.h for MATLAB and Octave builds, our own test host's
// for the C++ tests, fuzzing and benchmarks.
#pragma once
#if defined(POLY_TESTHOST)
#include "testhost.h"
#else
#include "mex.h"
#endif
