// Integer expressions of resource scripts and #if lines: numbers, parentheses and the C
// operators (unary - + ~ !, * / %, + -, << >>, comparisons, & ^ |, && ||).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "rc/tokens.h"

namespace vrc {

// Evaluates the expression starting at tokens[*pos] and leaves *pos after it. Throws
// CompileError for a missing operand, an unknown name or a division by zero.
std::int64_t eval_expression(const std::vector<Token>& tokens, std::size_t* pos);
// The same, stopping before a top-level '|' (one operand of a style's | list).
std::int64_t eval_bitor_operand(const std::vector<Token>& tokens, std::size_t* pos);
// Whether an expression can start at this token.
bool starts_expression(const Token& token);

}  // namespace vrc
