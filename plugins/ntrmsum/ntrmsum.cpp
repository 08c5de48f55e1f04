// ntrmsum(n, d) or ntrmsum(n, d0, d1): the number of monomials of degrees
// d0..d1 in sum(n) variables; d = [d] or [d0 d1].
#include "counting.h"
#include "counting_gw.h"
#include "frame.h"

// Takes the degree range from one or two arguments, sums n into a variable count and returns the
// monomial count as a 1-by-1 double; with checking off, only the input count, sparsity and empty
// degree arguments are still tested.
static const gwinfo NTRMSUM = {"ntrmsum", "ntrmsum(n,d0,d1)", 2, 3, 1};

extern "C" void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
    bool checking = errorcheckingon();
    bool threeinputs = nrhs == 3;
    if (checking) {
        checkcommon(&NTRMSUM, nlhs, nrhs, prhs);
        checkinputsreal(&NTRMSUM, nrhs, prhs);
    } else {
        if (nrhs < 2) checkinputcount(&NTRMSUM, nrhs);
        for (int k = 0; k < (threeinputs ? 3 : 2); k++) requirenotsparse(&NTRMSUM, prhs[k]);
    }
    const mxArray* n = prhs[0];
    const mxArray* first = prhs[1];
    const mxArray* last = threeinputs ? prhs[2] : prhs[1];
    if (checking)
        checkvector(n, "ERROR: In ntrmsum(n,d) or ntrmsum(n,d0,d1), n must be a vector.");
    if (threeinputs) {
        if (checking || mxGetNumberOfElements(first) == 0) checkscalar(&NTRMSUM, first, "d0");
        if (checking || mxGetNumberOfElements(last) == 0) checkscalar(&NTRMSUM, last, "d1");
    } else if (checking || mxGetNumberOfElements(first) == 0) {
        checkdegshape(&NTRMSUM, first, "d");
    }

    int32_t d0 = intvalueat(first, 0);
    // With two inputs both ends come from the same array: d = [2 5] gives d0 = 2 and, at index 2 -
    // 1 = 1, d1 = 5; a scalar d gives index 0, so d0 = d1.
    int32_t d1 = intvalueat(last, threeinputs ? 0 : colsof(last) - 1);
    plhs[0] = mxCreateDoubleMatrix(1, 1, mxREAL);
    int32_t nvars = intsumvalues(n);
    mxGetPr(plhs[0])[0] = ntrmsum(nvars, d0, d1);
}
