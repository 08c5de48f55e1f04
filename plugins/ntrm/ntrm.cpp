// ntrm(n, d): the number of monomials of degree d in sum(n) variables.
#include "counting.h"
#include "counting_gw.h"
#include "frame.h"

// Counts monomials of a single degree: the inputs are tested in full when errorcheckingon() holds,
// otherwise only for their number, sparsity and an empty d, and the count goes out as a 1-by-1
// double.
static const gwinfo NTRM = {"ntrm", "ntrm(n,d)", 2, 2, 1};

extern "C" void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
    bool checking = errorcheckingon();
    if (checking) {
        checkcommon(&NTRM, nlhs, nrhs, prhs);
        checkinputsreal(&NTRM, nrhs, prhs);
    } else {
        if (nrhs < 2) checkinputcount(&NTRM, nrhs);
        requirenotsparse(&NTRM, prhs[0]);
        requirenotsparse(&NTRM, prhs[1]);
    }
    const mxArray* n = prhs[0];
    const mxArray* d = prhs[1];
    if (checking) checkvector(n, "ERROR: In ntrm(n,d), n must be a vector.");
    // An empty d has no element 0 for intvalueat to read, so it is tested even with checking off.
    if (checking || mxGetNumberOfElements(d) == 0) checkscalar(&NTRM, d, "d");

    int32_t degree = intvalueat(d, 0);
    plhs[0] = mxCreateDoubleMatrix(1, 1, mxREAL);
    int32_t nvars = intsumvalues(n);
    mxGetPr(plhs[0])[0] = ntrm(nvars, degree);
}
