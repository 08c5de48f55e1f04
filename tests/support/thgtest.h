// GoogleTest helpers over the test host: run a call, fail the test on any
// host fault, and compare results and messages.
#pragma once
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "thcall.h"

// Runs fn as one host call; every host fault fails the current test.
thresult thcheckedcall(thmexfn fn, int nlhs, const std::vector<mxArray*>& inputs);

// The call must succeed; returns its outputs.
std::vector<mxArray*> callok(thmexfn fn, int nlhs, const std::vector<mxArray*>& inputs);

// The call must fail; returns the text given to mexErrMsgTxt.
std::string callerror(thmexfn fn, int nlhs, const std::vector<mxArray*>& inputs);

// The call must fail before it allocates any work memory; returns the text.
std::string callrefused(thmexfn fn, int nlhs, const std::vector<mxArray*>& inputs);

// A call that must be refused with a message.
struct refusal {
    std::vector<mxArray*> in;
    std::string msg;
};

// Every call, with nlhs outputs, must be refused with prefix + its msg.
void expectrefusals(thmexfn fn, int nlhs, const std::string& prefix,
                    const std::vector<refusal>& cases);

// Runs core code as one host call; it must not raise, and faults fail the test.
void runok(const std::function<void()>& body);

// Runs core code as one host call that must raise; returns the message.
std::string runerror(const std::function<void()>& body);

// The same doubles, bit for bit (so -0 differs from +0 and NaNs compare by
// their bits), and the same count of them.
bool samebits(const std::vector<double>& a, const std::vector<double>& b);

// Clears the test host's arrays and the errorcheckflag global after each test.
class ThTest : public ::testing::Test {
   protected:
    void TearDown() override {
        thunsetglobal();
        thclear();
    }
};
