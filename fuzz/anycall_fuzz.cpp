// For a plug-in without a decoder of its own: every input is read as an
// arbitrary call.
#include "fuzzcall.h"

bool decodecall(bytereader*, fuzzcall*) { return false; }
