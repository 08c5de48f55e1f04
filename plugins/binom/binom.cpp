// binom(n, k): the binomial coefficient n over k, also for negative n.
#include "counting.h"
#include "frame.h"

static const gwinfo BINOM = {"binom", "binom(n,k)", 2, 2, 1};

extern "C" void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
    checkcommon(&BINOM, nlhs, nrhs, prhs);
    checkinputsreal(&BINOM, nrhs, prhs);
    checkscalar(&BINOM, prhs[0], "n");
    checkscalar(&BINOM, prhs[1], "k");

    int32_t n = intconv(mxGetPr(prhs[0])[0]);
    int32_t k = intconv(mxGetPr(prhs[1])[0]);
    plhs[0] = mxCreateDoubleMatrix(1, 1, mxREAL);
    mxGetPr(plhs[0])[0] = choose(n, k);
}
