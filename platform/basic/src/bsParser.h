// Parser and name resolution of the Basic engine.
#pragma once
#include "bsSyntax.h"
#include <functional>

namespace bs {

using ExtLookup = std::function<const ExtFunction*(const std::string& lower)>;

// Parses a whole text into a module and resolves every name: variables, procedures, extension
// functions of the instance and built-ins. False with err set on the first error.
bool parseModule(const std::vector<Token>& tokens, const ExtLookup& findExt, Module& module,
                 CompileError& err);

// Parses tokens that must hold one expression and nothing else. Names are not resolved.
bool parseLoneExpression(const std::vector<Token>& tokens, ExprPtr& expr, CompileError& err);

} // namespace bs
