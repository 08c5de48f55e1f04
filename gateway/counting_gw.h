// Reading the arguments of the counting gateways (ntrm, ntrmsum), whose
// checks run only when errorcheckflag is on. With checking off an input is
// read by its values whatever its class, and an input that is missing,
// sparse or empty where an element is read gets the message its check
// would have given, so that nothing is read past what the host handed over.
#pragma once
#include <cstdint>
#include "frame.h"

// Raises the sparse message for a (checking off: the one type test still needed).
void requirenotsparse(const gwinfo* gw, const mxArray* a);

// The integer sum of all elements of a, last element to first, read by value.
int32_t intsumvalues(const mxArray* a);

// Integer conversion of element k of a, read by value.
int32_t intvalueat(const mxArray* a, size_t k);

// "ERROR: In <usage>, n must be a vector." unless a has one row or one column.
void checkvector(const mxArray* a, const char* message);
