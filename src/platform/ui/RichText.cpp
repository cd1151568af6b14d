/*
 * Turns colour markup into runs of coloured text in three passes: Tokenize cuts the string into
 * literals and tags, MatchTags pairs opening tags with closing ones, and Parse walks the tokens
 * with a stack of colours. Tokens hold views into the markup, which must outlive them; the
 * finished runs own copies. Whatever fails to become a matched tag is put out as typed, so no text
 * is lost.
 */
#include "platform/ui/RichText.h"

#include <optional>

namespace qm {
namespace {

struct Token {
    enum class Kind { Literal, Open, Close };
    Kind kind;
    std::string_view source;  // the bytes as typed
    Color color;              // for Open
    bool matched = false;
};

std::optional<Color> TagColor(std::string_view value) {
    // The size test keeps a single quote mark from counting as both ends of a quoted value.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
    if (!value.empty() && value.front() == '#') return Color::FromHex(value);
    return Color::FromName(value);
}

std::vector<Token> Tokenize(std::string_view markup) {
    std::vector<Token> tokens;
    std::size_t literalStart = 0;
    std::size_t at = 0;
    auto flushLiteral = [&](std::size_t end) {
        if (end > literalStart)
            tokens.push_back({Token::Kind::Literal, markup.substr(literalStart, end - literalStart), {}});
    };
    while (at < markup.size()) {
        if (markup[at] != '<') {
            ++at;
            continue;
        }
        std::size_t close = markup.find('>', at + 1);
        std::size_t nextOpen = markup.find('<', at + 1);
        // In "a < b" followed by a colour tag, the first '<' meets another '<' before any '>', so
        // it stays text and the scan can still find the real tag.
        if (close == std::string_view::npos || (nextOpen != std::string_view::npos && nextOpen < close)) {
            ++at;  // a lone '<': plain text
            continue;
        }
        std::string_view inner = markup.substr(at + 1, close - at - 1);
        std::optional<Token> tag;
        constexpr std::string_view kOpen = "color=";
        if (inner == "/color") {
            tag = Token{Token::Kind::Close, markup.substr(at, close - at + 1), {}};
        } else if (inner.substr(0, kOpen.size()) == kOpen) {
            if (std::optional<Color> color = TagColor(inner.substr(kOpen.size()))) {
                tag = Token{Token::Kind::Open, markup.substr(at, close - at + 1), *color};
            }
        }
        if (!tag) {
            // Just `at` moves on; literalStart stays, so the rejected tag remains part of the
            // surrounding literal.
            ++at;
            continue;
        }
        flushLiteral(at);
        tokens.push_back(*tag);
        at = close + 1;
        literalStart = at;
    }
    flushLiteral(markup.size());
    return tokens;
}

void MatchTags(std::vector<Token>& tokens) {
    std::vector<std::size_t> open;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].kind == Token::Kind::Open) {
            open.push_back(i);
        } else if (tokens[i].kind == Token::Kind::Close && !open.empty()) {
            // A closing tag takes the nearest opening tag still free: with red and then blue
            // opened and one closing tag, blue is matched and red is later shown as typed.
            tokens[open.back()].matched = true;
            tokens[i].matched = true;
            open.pop_back();
        }
    }
}

}  // namespace

std::vector<TextRun> RichText::Parse(std::string_view markup, Color baseColor) {
    std::vector<Token> tokens = Tokenize(markup);
    MatchTags(tokens);
    std::vector<TextRun> runs;
    std::vector<Color> colors{baseColor};
    auto emit = [&](std::string_view text) {
        if (text.empty()) return;
        if (!runs.empty() && runs.back().color == colors.back()) {
            runs.back().text.append(text);
        } else {
            runs.push_back({std::string(text), colors.back()});
        }
    };
    for (const Token& token : tokens) {
        if (token.kind == Token::Kind::Literal || !token.matched) {
            emit(token.source);
        } else if (token.kind == Token::Kind::Open) {
            colors.push_back(token.color);
        } else {
            // Matched tags come in pairs with the opening one first, so this pop never removes
            // baseColor from the bottom.
            colors.pop_back();
        }
    }
    return runs;
}

std::string RichText::VisibleText(std::string_view markup) {
    std::string visible;
    for (const TextRun& run : Parse(markup, Color::white())) visible += run.text;
    return visible;
}

}  // namespace qm
