#include "tpolyseries.h"
#include <cmath>
#include <complex>
#include <cstring>
#include <utility>
#include "hostapi.h"

const char* const tpolyfunctionnames[TPOLY_FUNCTIONS] = {
    "exp", "log", "sqrt", "sin", "cos", "tan", "sinh", "cosh", "tanh", "asin", "acos", "atan"};

namespace {

typedef std::complex<double> cplx;

bool finite(double x) {
    return std::isfinite(x);
}

bool finite(const cplx& x) {
    return std::isfinite(x.real()) && std::isfinite(x.imag());
}

// a^k, k >= 0, through the host's pow for a non-integer power (polar form
// for a complex a), as the class's a .^ k.
template <typename T>
T power(const T& a, int32_t k) {
    return std::pow(a, (double)k);
}

// w_0..w_(n-1) of the series u / v in t: v_0 w_k = u_k - sum_(i=1..k) v_i w_(k-i).
template <typename T>
void unidiv(const T* u, const T* v, int32_t n, T* w) {
    if (n == 0) return;
    w[0] = u[0] / v[0];
    for (int32_t k = 1; k < n; ++k) {
        T s = 0;
        for (int32_t i = 1; i <= k; ++i) s += v[i] * w[k - i];
        w[k] = (u[k] - s) / v[0];
    }
}

// w_0..w_(n-1) of q^beta, q a quadratic in t (q_j = 0 beyond j = 2), from
// q w' = beta q' w: k q_0 w_k = sum_(j=1..k) ((beta + 1) j - k) q_j w_(k-j).
template <typename T>
void unipow(const T* q, double beta, int32_t n, T* w) {
    w[0] = std::pow(q[0], beta);
    for (int32_t k = 1; k < n; ++k) {
        T s = 0;
        for (int32_t j = 1; j <= k; ++j) {
            const T qj = j <= 2 ? q[j] : T(0);
            s += (((beta + 1) * j - k) * qj) * w[k - j];
        }
        w[k] = s / ((double)k * q[0]);
    }
}

// A_0..A_D of fn about a; work has room for 3 (D + 3) values. False where a
// coefficient is not finite or a is a pole or branch point.
template <typename T>
bool coefficients(int32_t fn, T a, int32_t D, const double* fact, T* A, T* work) {
    T* u = work;
    T* v = work + (D + 3);
    T* w = work + 2 * (D + 3);
    switch (fn) {
        case TPOLY_EXP: {
            const T s = std::exp(a);
            for (int32_t j = 0; j <= D; ++j) A[j] = s / fact[j];
            break;
        }
        case TPOLY_SIN:
        case TPOLY_COS: {
            const T s = std::sin(a), c = std::cos(a);
            const T sins[4] = {s, c, -s, -c}, coss[4] = {c, -s, -c, s};
            const T* cyc = fn == TPOLY_SIN ? sins : coss;
            for (int32_t j = 0; j <= D; ++j) A[j] = cyc[j % 4] / fact[j];
            break;
        }
        case TPOLY_SINH:
        case TPOLY_COSH: {
            const T sh = std::sinh(a), ch = std::cosh(a);
            const T cyc[2] = {fn == TPOLY_SINH ? sh : ch, fn == TPOLY_SINH ? ch : sh};
            for (int32_t j = 0; j <= D; ++j) A[j] = cyc[j % 2] / fact[j];
            break;
        }
        case TPOLY_TAN:
        case TPOLY_TANH: {
            // The series of sin(a + t) / cos(a + t), or of sinh / cosh.
            const bool hyp = fn == TPOLY_TANH;
            const T s = hyp ? std::sinh(a) : std::sin(a), c = hyp ? std::cosh(a) : std::cos(a);
            const T sins[4] = {s, c, hyp ? s : -s, hyp ? c : -c};
            const T coss[4] = {c, hyp ? s : -s, hyp ? c : -c, s};
            for (int32_t j = 0; j <= D; ++j) {
                u[j] = sins[j % 4] / fact[j];
                v[j] = coss[j % 4] / fact[j];
            }
            unidiv(u, v, D + 1, A);
            break;
        }
        case TPOLY_LOG: {
            if (a == T(0)) return false;
            A[0] = std::log(a);
            for (int32_t k = 1; k <= D; ++k) A[k] = ((k % 2 == 1 ? 1.0 : -1.0) / k) / power(a, k);
            break;
        }
        case TPOLY_SQRT: {
            // sqrt(a) binom(1/2, j) / a^j, with sqrt(a) itself rather than a^(1/2).
            if (a == T(0)) return false;
            const T r = std::sqrt(a);
            double b = 1;
            for (int32_t j = 0; j <= D; ++j) {
                if (j > 0) b *= (0.5 - (j - 1)) / j;
                A[j] = r * b / power(a, j);
            }
            break;
        }
        case TPOLY_ASIN:
        case TPOLY_ACOS: {
            // The integral of (1 - (a + t)^2)^(-1/2).
            const T q[3] = {1.0 - a * a, -2.0 * a, -1.0};
            if (q[0] == T(0)) return false;
            A[0] = fn == TPOLY_ASIN ? std::asin(a) : std::acos(a);
            unipow(q, -0.5, D > 1 ? D : 1, w);
            for (int32_t j = 1; j <= D; ++j)
                A[j] = fn == TPOLY_ASIN ? w[j - 1] / (double)j : -(w[j - 1] / (double)j);
            break;
        }
        case TPOLY_ATAN: {
            // The integral of 1 / (1 + (a + t)^2).
            v[0] = 1.0 + a * a;
            v[1] = 2.0 * a;
            for (int32_t j = 2; j < D + 3; ++j) v[j] = j == 2 ? 1.0 : 0.0;
            if (v[0] == T(0)) return false;
            for (int32_t j = 0; j < D; ++j) u[j] = j == 0 ? 1.0 : 0.0;
            unidiv(u, v, D, w);
            A[0] = std::atan(a);
            for (int32_t j = 1; j <= D; ++j) A[j] = w[j - 1] / (double)j;
            break;
        }
        default:
            return false;
    }
    for (int32_t j = 0; j <= D; ++j)
        if (!finite(A[j])) return false;
    return true;
}

// A_0..A_D of fn at the real a into Ar[j * stride]. Ai, if any, stays as
// the caller zero-filled it.
bool realcoefficients(int32_t fn, double a, int32_t D, const double* fact, double* Ar,
                      int32_t stride, void* work) {
    double* A = static_cast<double*>(work);
    if (!coefficients(fn, a, D, fact, A, A + D + 1)) return false;
    for (int32_t j = 0; j <= D; ++j) Ar[(size_t)j * stride] = A[j];
    return true;
}

// Where the class's own code takes a complex constant part another way: on
// the real axis it may hold it as real (then the real rules apply); atan's
// branch cuts on the imaginary axis beyond i and -i.
bool complexcoefficients(int32_t fn, cplx a, int32_t D, const double* fact, double* Ar, double* Ai,
                         int32_t stride, void* work) {
    if (a.imag() == 0) return realcoefficients(fn, a.real(), D, fact, Ar, stride, work);
    if (fn == TPOLY_ATAN && a.real() == 0 && std::fabs(a.imag()) >= 1) return false;
    cplx* A = static_cast<cplx*>(work);
    if (!coefficients(fn, a, D, fact, A, A + D + 1)) return false;
    for (int32_t j = 0; j <= D; ++j) {
        Ar[(size_t)j * stride] = A[j].real();
        Ai[(size_t)j * stride] = A[j].imag();
    }
    return true;
}

bool allfinite(const double* x, size_t count) {
    for (size_t k = 0; k < count; ++k)
        if (!std::isfinite(x[k])) return false;
    return true;
}

}  // namespace

bool tpolyseries(const tpolyorder* o, int32_t fn, const double* fr, const double* fi, int32_t rows,
                 double* hr, double* hi) {
    if (rows == 0) return true;
    const int32_t D = o->maxdeg, K = rows;
    const size_t M = (size_t)o->columns, entries = M * (size_t)K;
    const bool complex = fi != nullptr;
    double* fact = static_cast<double*>(mxCalloc((size_t)D + 1, sizeof(double)));
    fact[0] = 1;
    for (int32_t j = 1; j <= D; ++j) fact[j] = fact[j - 1] * j;
    // A (K x (D + 1), column-major) for every row.
    const size_t parts = complex ? 2 : 1;
    double* Ar = static_cast<double*>(mxCalloc(parts * (size_t)K * (D + 1), sizeof(double)));
    double* Ai = complex ? Ar + (size_t)K * (D + 1) : nullptr;
    void* work = mxCalloc(4 * ((size_t)D + 3), sizeof(cplx));
    bool ok = true;
    for (int32_t k = 0; k < K && ok; ++k) {
        if (complex) {
            ok = complexcoefficients(fn, cplx(fr[k], fi[k]), D, fact, Ar + k, Ai + k, K, work);
        } else {
            ok = realcoefficients(fn, fr[k], D, fact, Ar + k, K, work);
        }
    }
    mxFree(work);
    mxFree(fact);
    if (!ok) {
        mxFree(Ar);
        return false;
    }
    if (D == 0) {
        std::memcpy(hr, Ar, (size_t)K * sizeof(double));
        if (complex) std::memcpy(hi, Ai, (size_t)K * sizeof(double));
        // coefficients refuses a non-finite A_0, so h is finite.
        mxFree(Ar);
        return true;
    }
    // Horner's rule on R = F without its constant part: c = A_D R, its
    // constant part A_(D-1); then c = R c + A_j for j = D - 2 down to 0.
    // The last product lands in h.
    double* R = static_cast<double*>(mxCalloc(2 * parts * entries, sizeof(double)));
    double* Ri = complex ? R + entries : nullptr;
    double* cr = R + parts * entries;
    double* ci = complex ? cr + entries : nullptr;
    std::memcpy(R, fr, entries * sizeof(double));
    if (complex) std::memcpy(Ri, fi, entries * sizeof(double));
    for (int32_t k = 0; k < K; ++k) {
        R[k] = 0;
        if (complex) Ri[k] = 0;
    }
    // Ping-pong between c and h so that the final value is in h.
    double *xr = (D - 1) % 2 == 0 ? hr : cr, *xi = (D - 1) % 2 == 0 ? hi : ci;
    double *yr = xr == hr ? cr : hr, *yi = xr == hr ? ci : hi;
    const double *ar = Ar + (size_t)D * K, *ai = complex ? Ai + (size_t)D * K : nullptr;
    for (size_t e = 0; e < entries; ++e) {
        const size_t k = e % K;
        if (complex) {
            xr[e] = R[e] * ar[k] - Ri[e] * ai[k];
            xi[e] = R[e] * ai[k] + Ri[e] * ar[k];
        } else {
            xr[e] = R[e] * ar[k];
        }
    }
    for (int32_t k = 0; k < K; ++k) {
        xr[k] = Ar[(size_t)(D - 1) * K + k];
        if (complex) xi[k] = Ai[(size_t)(D - 1) * K + k];
    }
    for (int32_t j = D - 2; j >= 0; --j) {
        tpolyproduct(o, R, Ri, K, xr, xi, K, yr, yi, K);
        for (int32_t k = 0; k < K; ++k) {
            yr[k] = yr[k] + Ar[(size_t)j * K + k];
            if (complex) yi[k] = yi[k] + Ai[(size_t)j * K + k];
        }
        std::swap(xr, yr);
        std::swap(xi, yi);
    }
    mxFree(R);
    mxFree(Ar);
    return allfinite(hr, entries) && (!complex || allfinite(hi, entries));
}
