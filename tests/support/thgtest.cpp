/*
 * Runs code under the test host through thcall or thrun and turns the returned thresult into
 * GoogleTest outcomes. Every helper that runs something passes its result to reportfaults, so host
 * faults are reported whether success or an error was expected. The checks are non-fatal, so a
 * helper still returns its outputs or message after a failed one.
 */
#include "thgtest.h"

#include <cstring>

static void reportfaults(const thresult& r) {
    for (const std::string& f : r.faults) ADD_FAILURE() << "host fault: " << f;
}

thresult thcheckedcall(thmexfn fn, int nlhs, const std::vector<mxArray*>& inputs) {
    thresult r = thcall(fn, nlhs, inputs);
    reportfaults(r);
    return r;
}

std::vector<mxArray*> callok(thmexfn fn, int nlhs, const std::vector<mxArray*>& inputs) {
    thresult r = thcheckedcall(fn, nlhs, inputs);
    EXPECT_TRUE(r.ok) << "unexpected error: " << r.error;
    return r.outputs;
}

std::string callerror(thmexfn fn, int nlhs, const std::vector<mxArray*>& inputs) {
    thresult r = thcheckedcall(fn, nlhs, inputs);
    EXPECT_FALSE(r.ok) << "call succeeded where an error was expected";
    return r.error;
}

std::string callrefused(thmexfn fn, int nlhs, const std::vector<mxArray*>& inputs) {
    thresult r = thcheckedcall(fn, nlhs, inputs);
    EXPECT_FALSE(r.ok) << "call succeeded where an error was expected";
    EXPECT_EQ(r.callocs, 0u) << "allocated before raising: " << r.error;
    return r.error;
}

void expectrefusals(thmexfn fn, int nlhs, const std::string& prefix,
                    const std::vector<refusal>& cases) {
    // The whole message must match, and the index tells which case failed; later cases still run.
    for (size_t k = 0; k < cases.size(); ++k)
        EXPECT_EQ(callrefused(fn, nlhs, cases[k].in), prefix + cases[k].msg) << "case " << k;
}

void runok(const std::function<void()>& body) {
    thresult r = thrun(body);
    reportfaults(r);
    EXPECT_TRUE(r.ok) << "unexpected error: " << r.error;
}

std::string runerror(const std::function<void()>& body) {
    thresult r = thrun(body);
    reportfaults(r);
    EXPECT_FALSE(r.ok) << "no error raised";
    return r.error;
}

bool samebits(const std::vector<double>& a, const std::vector<double>& b) {
    // Sizes are compared first because memcmp takes its length from a alone; the empty test avoids
    // handing it a possibly null data pointer.
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0);
}
