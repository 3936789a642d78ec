// Precedence-climbing evaluation of integer expressions.
#include "rc/expr.h"

#include <string_view>

namespace vrc {
namespace {

// Evaluates integer expressions straight from the token list, without building a tree. binary()
// reads an operand through unary() and then folds in operators as long as they bind tightly
// enough, calling itself for the right side; unary() goes back to eval_expression for parentheses.
// The shared position moves past each token used, so on return it stands on the first token that
// is not part of the expression. Mistakes leave through fail_at with the token at fault.
struct BinaryOp {
    std::string_view text;
    int precedence;
};

// Higher binds tighter; the levels of C.
constexpr BinaryOp kOps[] = {
    {"||", 1}, {"&&", 2}, {"|", 3}, {"^", 4},  {"&", 5},  {"==", 6},
    {"!=", 6}, {"<", 7},  {">", 7}, {"<=", 7}, {">=", 7}, {"<<", 8},
    {">>", 8}, {"+", 9},  {"-", 9}, {"*", 10}, {"/", 10}, {"%", 10},
};
// Must equal the level of "|" in the table above, since eval_bitor_operand derives its stopping
// point from it.
constexpr int kBitOrPrecedence = 3;

// 0 means "not a binary operator", which makes tokens such as a comma or a closing parenthesis end
// the expression.
int precedence_of(const Token& t) {
    if (t.kind != Tok::Punct) return 0;
    for (const auto& op : kOps)
        if (op.text == t.text) return op.precedence;
    return 0;
}

// A position past the end yields the last token, so lookahead needs no bounds checks; the list
// must not be empty.
const Token& at(const std::vector<Token>& tokens, std::size_t pos) {
    return tokens[pos < tokens.size() ? pos : tokens.size() - 1];
}

std::int64_t unary(const std::vector<Token>& tokens, std::size_t* pos);

std::int64_t binary(const std::vector<Token>& tokens, std::size_t* pos, int min_precedence) {
    std::int64_t left = unary(tokens, pos);
    for (;;) {
        const Token& op = at(tokens, *pos);
        int prec = precedence_of(op);
        if (prec == 0 || prec < min_precedence) return left;
        ++*pos;
        // Asking for one level more on the right makes equal operators group to the left: in 10 -
        // 4 - 3 the right side takes just 4, left becomes 6, and the loop then subtracts 3 to give
        // 3.
        std::int64_t right = binary(tokens, pos, prec + 1);
        const std::string& o = op.text;
        if ((o == "/" || o == "%") && right == 0) fail_at(op, "division by zero");
        if (o == "||")
            left = left || right;
        else if (o == "&&")
            left = left && right;
        else if (o == "|")
            left |= right;
        else if (o == "^")
            left ^= right;
        else if (o == "&")
            left &= right;
        else if (o == "==")
            left = left == right;
        else if (o == "!=")
            left = left != right;
        else if (o == "<")
            left = left < right;
        else if (o == ">")
            left = left > right;
        else if (o == "<=")
            left = left <= right;
        else if (o == ">=")
            left = left >= right;
        else if (o == "<<")
            left = static_cast<std::int64_t>(static_cast<std::uint64_t>(left) << (right & 63));
        else if (o == ">>")
            left >>= (right & 63);
        else if (o == "+")
            left += right;
        else if (o == "-")
            left -= right;
        else if (o == "*")
            left *= right;
        else if (o == "/")
            left /= right;
        else
            left %= right;
    }
}

std::int64_t unary(const std::vector<Token>& tokens, std::size_t* pos) {
    const Token& t = at(tokens, *pos);
    if (t.kind == Tok::Number) {
        ++*pos;
        return t.value;
    }
    if (t.kind == Tok::Punct) {
        if (t.text == "(") {
            ++*pos;
            // Parentheses start again at the lowest level, so (1 | 2) is read whole even inside
            // eval_bitor_operand.
            std::int64_t v = eval_expression(tokens, pos);
            const Token& close = at(tokens, *pos);
            if (close.kind != Tok::Punct || close.text != ")")
                fail_at(close, "')' expected instead of " + describe(close));
            ++*pos;
            return v;
        }
        if (t.text == "-" || t.text == "+" || t.text == "~" || t.text == "!") {
            ++*pos;
            // The operand is another unary, not a whole expression, so -2 + 5 is (-2) + 5 = 3 and
            // chains such as !~0 work.
            std::int64_t v = unary(tokens, pos);
            if (t.text == "-") return -v;
            if (t.text == "~") return ~v;
            if (t.text == "!") return !v;
            return v;
        }
    }
    if (t.kind == Tok::Ident) fail_at(t, "unknown name " + describe(t));
    fail_at(t, "number expected instead of " + describe(t));
}

}  // namespace

std::int64_t eval_expression(const std::vector<Token>& tokens, std::size_t* pos) {
    return binary(tokens, pos, 1);
}

std::int64_t eval_bitor_operand(const std::vector<Token>& tokens, std::size_t* pos) {
    // Level 4 still takes ^, & and everything tighter. For 0x10 | 0x20 it returns 0x10 and leaves
    // *pos on the "|".
    return binary(tokens, pos, kBitOrPrecedence + 1);
}

bool starts_expression(const Token& t) {
    if (t.kind == Tok::Number) return true;
    return t.kind == Tok::Punct &&
           (t.text == "(" || t.text == "-" || t.text == "+" || t.text == "~" || t.text == "!");
}

}  // namespace vrc
