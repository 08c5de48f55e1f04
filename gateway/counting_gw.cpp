/*
 * Sums and converts elements by value through valueat and intconv, and raises the sparse and
 * vector messages.
 */
#include "counting_gw.h"

void requirenotsparse(const gwinfo* gw, const mxArray* a) {
    if (mxIsSparse(a)) gwerror("ERROR: Arguments of %s must not be sparse.", gw->name);
}

int32_t intsumvalues(const mxArray* a) {
    int32_t s = 0;
    // The test precedes the decrement, so an empty array gives 0.
    for (size_t k = mxGetNumberOfElements(a); k-- > 0;) s = intconv(s + valueat(a, k));
    return s;
}

int32_t intvalueat(const mxArray* a, size_t k) { return intconv(valueat(a, k)); }

void checkvector(const mxArray* a, const char* message) {
    if (rowsof(a) != 1 && colsof(a) != 1) mexErrMsgTxt(message);
}
