// The interpreter of the Basic engine: runs one procedure of a compiled module.
#pragma once
#include "bsSyntax.h"

namespace bs {

struct RuntimeError {
    int32_t number = 0;
    int line = 0;
    std::string message;
};

// Runs proc (which takes no arguments). 0 when it ran, else the Basic error number with the
// line and message in err. Never throws.
int32_t runProcedure(const Module& module, const Procedure& proc, bsInstance* instance,
                     RuntimeError& err);

// The text of a Basic run-time error number.
std::string errorText(int32_t number);

bsObjectFactory* findObjectFactory(const std::string& progId);

// Conversions shared with the call-parameter readers.
bool valueToDouble(const bsValue& v, double& out);

} // namespace bs
