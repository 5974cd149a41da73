/*
 * Turns a pattern into a PatternNode tree by recursive descent. Run calls ParseAlternation, which
 * splits on "|" into ParseConcat branches. Each branch is a run of ParseQuantified items built on
 * ParseAtom, which hands groups, escapes and bracket classes to their own readers. All readers
 * share one cursor, pos_, over the pattern. Character classes go into result_.sets and their nodes
 * keep the index. Capturing groups are numbered in the order their "(" appears, and constructs
 * left to the platform engine set result_.needsPlatform. MinimumLength then walks a finished tree
 * for the shortest text it can match.
 */
#include "regex/pattern_parser.h"

#include <algorithm>

namespace ex_regex {
namespace {

// Nesting beyond this is handed to the platform engine instead of recursing.
constexpr int kMaxDepth = 100;
// Quantifier bounds above this are an error in the platform's syntax.
constexpr unsigned kMaxBound = 0xFFFF;

bool IsDecimal(wchar_t c) { return c >= L'0' && c <= L'9'; }
bool IsOctal(wchar_t c) { return c >= L'0' && c <= L'7'; }
bool IsLetter(wchar_t c) { return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z'); }

// Digits are tested first. Setting bit 0x20 folds ASCII capitals to lower case, so 'B' (0x42)
// becomes 'b' and yields 11.
std::optional<unsigned> HexDigit(wchar_t c) {
  if (c >= L'0' && c <= L'9') return c - L'0';
  wchar_t lower = static_cast<wchar_t>(c | 0x20);
  if (lower >= L'a' && lower <= L'f') return lower - L'a' + 10;
  return std::nullopt;
}

// Bounds of one quantifier; max is kUnbounded for "*", "+" and "{n,}".
struct Quantifier {
  int min = 0;
  int max = 0;
  bool valid = true;  // false: bounds out of range or out of order
};

// Run moves result_ out, so a Parser parses once. text_ is only a view, so the pattern must
// outlive the Parser, as it does in ParsePattern where the Parser is a temporary.
class Parser {
 public:
  Parser(std::wstring_view pattern, bool ignoreCase) : text_(pattern), ignoreCase_(ignoreCase) {}

  std::optional<ParsedPattern> Run() {
    std::optional<PatternNode> root = ParseAlternation(0);
    // ParseAlternation returns at a ")" it does not own, so any text left over means an unbalanced
    // close; for "a)b" the cursor stops at 1.
    if (!root || pos_ != text_.size()) return std::nullopt;  // e.g. an unmatched ")"
    result_.root = std::move(*root);
    result_.groupCount = groupCount_;
    return std::move(result_);
  }

 private:
  bool AtEnd() const { return pos_ >= text_.size(); }
  // Past the end this returns 0, so a test such as Peek() == L',' is simply false there.
  wchar_t Peek(size_t ahead = 0) const {
    return pos_ + ahead < text_.size() ? text_[pos_ + ahead] : wchar_t{0};
  }

  // Collects branches in priority order. A pattern without "|" returns its single branch, so "ab"
  // yields a Concat, not an Alternation. An empty branch, as in "a|", becomes an Empty node.
  std::optional<PatternNode> ParseAlternation(int depth) {
    PatternNode alternation;
    alternation.kind = NodeKind::Alternation;
    for (;;) {
      std::optional<PatternNode> branch = ParseConcat(depth);
      if (!branch) return std::nullopt;
      alternation.children.push_back(std::move(*branch));
      if (AtEnd() || Peek() != L'|') break;
      ++pos_;
    }
    if (alternation.children.size() == 1) return std::move(alternation.children.front());
    return alternation;
  }

  std::optional<PatternNode> ParseConcat(int depth) {
    PatternNode concat;
    concat.kind = NodeKind::Concat;
    // Stops at "|" or ")" and leaves them in place: ParseAlternation consumes "|", and ParseGroup
    // consumes ")".
    while (!AtEnd() && Peek() != L'|' && Peek() != L')') {
      std::optional<PatternNode> item = ParseQuantified(depth);
      if (!item) return std::nullopt;
      concat.children.push_back(std::move(*item));
    }
    // Nothing between delimiters gives an Empty node, as for "()" or an empty pattern.
    if (concat.children.empty()) return PatternNode{};
    if (concat.children.size() == 1) return std::move(concat.children.front());
    return concat;
  }

  std::optional<PatternNode> ParseQuantified(int depth) {
    // ParseAtom sets this for ^, $, \b and \B, which take no quantifier; the check below then
    // rejects "^*".
    bool assertion = false;
    std::optional<PatternNode> atom = ParseAtom(depth, assertion);
    if (!atom) return std::nullopt;
    if (!assertion) {
      std::optional<Quantifier> quantifier = ReadQuantifier();
      if (quantifier) {
        if (!quantifier->valid) return std::nullopt;
        PatternNode repeat;
        repeat.kind = NodeKind::Repeat;
        repeat.min = quantifier->min;
        repeat.max = quantifier->max;
        // A "?" right after a quantifier marks it lazy, as in "a*?".
        if (!AtEnd() && Peek() == L'?') {
          repeat.greedy = false;
          ++pos_;
        }
        repeat.children.push_back(std::move(*atom));
        atom = std::move(repeat);
      }
    }
    // A quantifier that follows a quantified item or an assertion has nothing to repeat.
    if (!AtEnd()) {
      wchar_t c = Peek();
      // So "a**" and "a+?+" fail, while "a+?" succeeds because its "?" was consumed above as the
      // lazy mark.
      if (c == L'*' || c == L'+' || c == L'?') return std::nullopt;
      // A "{" counts only when shaped as braces: "a{2}{3}" fails, but "a{2}{x" reads the second
      // "{" as a literal.
      if (c == L'{' && ScansAsBraces(pos_)) return std::nullopt;
    }
    return atom;
  }

  // "{n}", "{n,}" or "{n,m}" at `at`, digits only, values not checked.
  bool ScansAsBraces(size_t at) const {
    // At least one digit must follow "{" directly, so "{,5}" and "{}" are not braces and stay
    // literal text. For "{2,}", i stops on "}" and the result is true.
    size_t i = at + 1;
    if (i >= text_.size() || !IsDecimal(text_[i])) return false;
    while (i < text_.size() && IsDecimal(text_[i])) ++i;
    if (i < text_.size() && text_[i] == L',') {
      ++i;
      while (i < text_.size() && IsDecimal(text_[i])) ++i;
    }
    return i < text_.size() && text_[i] == L'}';
  }

  // Reads a decimal number, all of its digits; nullopt beyond kMaxBound.
  std::optional<unsigned> ReadBound() {
    unsigned value = 0;
    bool overflow = false;
    // Digits after the overflow are still consumed, so the cursor lands on "," or "}". For
    // example, "{70000}" passes kMaxBound at its fifth digit and yields nullopt.
    while (!AtEnd() && IsDecimal(Peek())) {
      if (!overflow) {
        value = value * 10 + (Peek() - L'0');
        overflow = value > kMaxBound;
      }
      ++pos_;
    }
    if (overflow) return std::nullopt;
    return value;
  }

  // Nullopt means no quantifier here. A Quantifier with valid false means a malformed one, which
  // makes the whole pattern invalid.
  std::optional<Quantifier> ReadQuantifier() {
    if (AtEnd()) return std::nullopt;
    Quantifier q;
    switch (Peek()) {
      case L'*':
        ++pos_;
        q.max = kUnbounded;
        return q;
      case L'+':
        ++pos_;
        q.min = 1;
        q.max = kUnbounded;
        return q;
      case L'?':
        ++pos_;
        q.max = 1;
        return q;
      case L'{':
        break;
      default:
        return std::nullopt;
    }
    // Past this check, at least one digit follows "{" and a "}" closes the braces, so the reads
    // below need no end tests.
    if (!ScansAsBraces(pos_)) return std::nullopt;  // a literal "{"
    ++pos_;
    std::optional<unsigned> min = ReadBound();
    std::optional<unsigned> max = min;
    bool unbounded = false;
    if (Peek() == L',') {
      ++pos_;
      if (IsDecimal(Peek())) {
        max = ReadBound();
      } else {
        unbounded = true;
      }
    }
    ++pos_;  // the "}"
    // "{3,1}" gives min 3 and max 1 and is invalid. "{2,}" gives min 2 and max kUnbounded. "{4}"
    // copies min into max.
    q.valid = min && (unbounded || (max && *min <= *max));
    if (q.valid) {
      q.min = static_cast<int>(*min);
      q.max = unbounded ? kUnbounded : static_cast<int>(*max);
    }
    return q;
  }

  PatternNode MakeChar(wchar_t c) {
    PatternNode node;
    node.kind = NodeKind::Char;
    node.ch = c;
    return node;
  }

  PatternNode MakeSet(CharSet set) {
    PatternNode node;
    node.kind = NodeKind::Set;
    // The node keeps the set's position in result_.sets, since the set itself is stored there.
    node.index = static_cast<int>(result_.sets.size());
    result_.sets.push_back(std::move(set));
    return node;
  }

  PatternNode MakeKind(NodeKind kind) {
    PatternNode node;
    node.kind = kind;
    return node;
  }

  std::optional<PatternNode> ParseAtom(int depth, bool& assertion) {
    // ParseConcat calls this only while a unit remains, so this read is in range. Any character
    // without a case below, "]" and "}" included, is a literal.
    wchar_t c = text_[pos_++];
    switch (c) {
      case L'^':
        assertion = true;
        return MakeKind(NodeKind::LineStart);
      case L'$':
        assertion = true;
        return MakeKind(NodeKind::LineEnd);
      case L'(':
        return ParseGroup(depth);
      case L'\\':
        return ParseEscape(assertion);
      case L'[':
        return ParseClass();
      case L'.':
        return MakeSet(CharSet::AnyButLineTerminator());
      case L'{':
        // The "{" was already consumed, hence pos_ - 1. Braces such as "{2}" at the start of an
        // item have nothing to repeat.
        if (ScansAsBraces(pos_ - 1)) return std::nullopt;
        return MakeChar(c);
      case L'*':
      case L'+':
      case L'?':
        // A bare quantifier has nothing before it to repeat, as in the pattern "*a".
        return std::nullopt;
      default:
        return MakeChar(c);
    }
  }

  std::optional<PatternNode> ParseGroup(int depth) {
    // Called with pos_ just past "(". Beyond kMaxDepth the group is scanned rather than parsed, so
    // deep nesting never deepens the recursion further.
    if (depth + 1 > kMaxDepth) {
      result_.needsPlatform = true;
      return SkipToGroupEnd();
    }
    PatternNode group;
    bool capturing = true;
    // Only "(?=", "(?!" and "(?:" are special. Any other "(?" opens a capturing group whose body
    // starts with "?", which ParseAtom rejects.
    if (pos_ + 1 < text_.size() && Peek() == L'?' &&
        (Peek(1) == L'=' || Peek(1) == L'!' || Peek(1) == L':')) {
      capturing = false;
      if (Peek(1) != L':') {
        group.kind = NodeKind::LookAhead;
        result_.needsPlatform = true;
      }
      pos_ += 2;
    }
    if (capturing) {
      group.kind = NodeKind::Group;
      // The number is taken before the body is parsed, so in "((a)b)" the outer group is 1 and the
      // inner group is 2.
      group.index = ++groupCount_;
    }
    std::optional<PatternNode> inner = ParseAlternation(depth + 1);
    if (!inner || AtEnd() || Peek() != L')') return std::nullopt;
    ++pos_;
    // A non-capturing group adds no node of its own; its body stands in its place.
    if (!capturing && group.kind != NodeKind::LookAhead) return inner;  // (?:...)
    group.children.push_back(std::move(*inner));
    return group;
  }

  // Nesting too deep for this parser: the platform engine will judge the
  // pattern. Only the group count and the extent are needed here.
  std::optional<PatternNode> SkipToGroupEnd() {
    // Tracks parenthesis depth and skips escaped units and class contents, so "\)" and "[)]" do
    // not close the group. Each nested "(" not followed by "?" is counted as a capturing group. An
    // unclosed group gives nullopt.
    int open = 1;
    bool inClass = false;
    ++groupCount_;
    while (!AtEnd()) {
      wchar_t c = text_[pos_++];
      if (c == L'\\') {
        ++pos_;
      } else if (inClass) {
        // Inside a class only "]" matters.
        inClass = c != L']';
      } else if (c == L'[') {
        inClass = true;
      } else if (c == L'(') {
        ++open;
        if (Peek() != L'?') ++groupCount_;
      } else if (c == L')' && --open == 0) {
        // MinimumLength counts this node as 0.
        return MakeKind(NodeKind::LookAhead);  // opaque, may match empty
      }
    }
    return std::nullopt;
  }

  std::optional<PatternNode> ParseEscape(bool& assertion) {
    if (AtEnd()) return std::nullopt;  // a trailing backslash
    wchar_t c = text_[pos_++];
    switch (c) {
      case L'b':
        assertion = true;
        return MakeKind(NodeKind::WordBoundary);
      case L'B':
        assertion = true;
        return MakeKind(NodeKind::NotWordBoundary);
      case L'0': {
        // Octal digits follow; a digit that would pass 0377 is dropped.
        unsigned value = 0;
        // "\0101" builds 1, 8, then 65, which is 'A'. In "\0400" the value goes 4, 32, then 256
        // passes the limit, so that last "0" is consumed and the result is 32.
        while (!AtEnd() && IsOctal(Peek())) {
          unsigned next = value * 8 + (Peek() - L'0');
          ++pos_;
          if (next > 0377) break;
          value = next;
        }
        return MakeChar(static_cast<wchar_t>(value));
      }
      case L'1': case L'2': case L'3': case L'4': case L'5':
      case L'6': case L'7': case L'8': case L'9': {
        // A back-reference, or an octal or literal escape depending on the
        // number of groups in the whole pattern: the platform decides.
        result_.needsPlatform = true;
        while (!AtEnd() && IsDecimal(Peek())) ++pos_;
        return MakeKind(NodeKind::BackReference);
      }
      case L'f':
        return MakeChar(L'\f');
      case L'n':
        return MakeChar(L'\n');
      case L'r':
        return MakeChar(L'\r');
      case L't':
        return MakeChar(L'\t');
      case L'v':
        return MakeChar(L'\v');
      case L'c':
        // Only the low five bits of the letter are kept, so "\cJ" and "\cj" both give 0x0A.
        if (!AtEnd() && IsLetter(Peek())) return MakeChar(static_cast<wchar_t>(text_[pos_++] & 0x1F));
        --pos_;  // a literal backslash; the "c" is read again as a character
        return MakeChar(L'\\');
      case L'x':
      case L'u': {
        size_t digits = c == L'x' ? 2 : 4;
        unsigned value = 0;
        size_t start = pos_;
        // "\x41" gives 0x41. A pattern that ends early keeps the digits read so far, so a final
        // "\x4" gives 4.
        for (size_t i = 0; i < digits && !AtEnd(); ++i) {
          std::optional<unsigned> digit = HexDigit(Peek());
          if (!digit) {
            pos_ = start;  // the letter stands for itself; its digits are read again
            return MakeChar(c);
          }
          value = value * 16 + *digit;
          ++pos_;
        }
        return MakeChar(static_cast<wchar_t>(value));
      }
      case L'd':
        return MakeSet(CharSet::Digits());
      case L'D':
        return MakeSet(CharSet::Complement(CharSet::Digits()));
      case L's':
        return MakeSet(CharSet::Blanks());
      case L'S':
        return MakeSet(CharSet::Complement(CharSet::Blanks()));
      case L'w':
        return MakeSet(CharSet::WordChars());
      case L'W':
        return MakeSet(CharSet::Complement(CharSet::WordChars()));
      // Any other escaped unit stands for itself, as in "\." or "\\".
      default:
        return MakeChar(c);
    }
  }

  void AddToClass(CharSet& set, wchar_t c) {
    // With ignoreCase both folded forms are added, so the class accepts either case.
    if (ignoreCase_) {
      set.Add(FoldUpper(c));
      set.Add(FoldLower(c));
    } else {
      set.Add(c);
    }
  }

  void AddRangeToClass(CharSet& set, wchar_t first, wchar_t last) {
    set.AddRange(first, last);
    if (!ignoreCase_) return;
    // The counter is unsigned and wider than wchar_t, so a range ending at 0xFFFF still ends the
    // loop.
    for (unsigned c = first; c <= last; ++c) {
      set.Add(FoldUpper(static_cast<wchar_t>(c)));
      set.Add(FoldLower(static_cast<wchar_t>(c)));
    }
  }

  std::optional<PatternNode> ParseClass() {
    // Two passes. This one finds the closing "]" and skips every escaped unit, so "[\]]" closes at
    // its second "]". Because each backslash consumes the unit after it, every backslash met in
    // the second pass has a unit after it before end.
    size_t begin = pos_;
    for (;;) {
      if (AtEnd()) return std::nullopt;  // unterminated class
      if (Peek() == L'\\') {
        ++pos_;
        if (!AtEnd()) ++pos_;
        continue;
      }
      if (Peek() == L']') break;
      ++pos_;
    }
    size_t end = pos_++;
    size_t src = begin;
    CharSet set;
    // A leading "^" negates the class; "[]" gives begin == end and an empty set.
    bool negated = src < end && text_[src] == L'^';
    if (negated) ++src;
    bool inRange = false;
    wchar_t rangeStart = 0;
    // The platform engine sizes a class by its highest unit; a class whose
    // highest unit is NUL counts as empty there (and its negation as "any").
    wchar_t highest = 0;
    while (src != end) {
      wchar_t item = 0;
      wchar_t c = text_[src++];
      if (c == L'\\') {
        c = text_[src++];
        const CharSet* shorthand = nullptr;
        CharSet scratch;
        switch (c) {
          // Inside a class "\b" is backspace, not a word boundary.
          case L'b': item = 0x08; break;
          case L'f': item = 0x0C; break;
          case L'n': item = 0x0A; break;
          case L'r': item = 0x0D; break;
          case L't': item = 0x09; break;
          case L'v': item = 0x0B; break;
          case L'c':
            // Two passes of the platform's class reader disagree on "\c";
            // leave such classes to the platform.
            result_.needsPlatform = true;
            item = L'\\';
            break;
          case L'x':
          case L'u': {
            size_t digits = c == L'x' ? 2 : 4;
            unsigned value = 0;
            size_t start = src;
            // The digit count is also bounded by the class end.
            for (size_t i = 0; i < digits && src < end; ++i) {
              std::optional<unsigned> digit = HexDigit(text_[src++]);
              if (!digit) {
                src = start;  // a literal backslash; the digits are read again
                value = L'\\';
                break;
              }
              value = value * 16 + *digit;
            }
            item = static_cast<wchar_t>(value);
            break;
          }
          case L'0': case L'1': case L'2': case L'3':
          case L'4': case L'5': case L'6': case L'7': {
            // Up to three octal digits while the value stays within 0377: "[\400]" gives 32, and
            // its final "0" is read next as a separate item.
            unsigned value = c - L'0';
            if (src < end && IsOctal(text_[src])) {
              value = value * 8 + (text_[src++] - L'0');
              if (src < end && IsOctal(text_[src])) {
                unsigned longer = value * 8 + (text_[src] - L'0');
                if (longer <= 0377) {
                  value = longer;
                  ++src;
                }
              }
            }
            item = static_cast<wchar_t>(value);
            break;
          }
          case L'd': scratch = CharSet::Digits(); shorthand = &scratch; break;
          case L'D': scratch = CharSet::Complement(CharSet::Digits()); shorthand = &scratch; break;
          case L's': scratch = CharSet::Blanks(); shorthand = &scratch; break;
          case L'S': scratch = CharSet::Complement(CharSet::Blanks()); shorthand = &scratch; break;
          case L'w': scratch = CharSet::WordChars(); shorthand = &scratch; break;
          case L'W': scratch = CharSet::Complement(CharSet::WordChars()); shorthand = &scratch; break;
          default: item = c; break;
        }
        if (shorthand) {
          if (inRange) return std::nullopt;  // a range cannot end in a class escape
          set.AddSet(*shorthand);
          // "\d" reaches only '9'; every other shorthand counts as reaching 0xFFFF.
          highest = std::max<wchar_t>(highest, c == L'd' ? L'9' : wchar_t{0xFFFF});
          continue;  // and cannot start with one: a following "-" is literal
        }
      } else {
        item = c;
      }
      // Folded forms count too, so a class's highest unit reflects case folding.
      highest = std::max({highest, item, FoldUpper(item), FoldLower(item)});
      if (inRange) {
        // A reversed range such as "[z-a]" makes the pattern invalid.
        if (rangeStart > item) return std::nullopt;
        AddRangeToClass(set, rangeStart, item);
        inRange = false;
      } else {
        AddToClass(set, item);
        // A "-" starts a range only when another unit follows it inside the class, so in "[a-]"
        // the "-" is a literal added on the next round, while "[a-z]" is a range.
        if (src + 1 < end && text_[src] == L'-') {
          ++src;
          inRange = true;
          rangeStart = item;
        }
      }
    }
    if (highest == 0) set = CharSet();
    if (negated) set.Invert();
    return MakeSet(std::move(set));
  }

  // A view of the caller's pattern; pos_ below is the single cursor every reader advances.
  std::wstring_view text_;
  bool ignoreCase_;
  size_t pos_ = 0;
  int groupCount_ = 0;
  ParsedPattern result_;
};

}  // namespace

std::optional<ParsedPattern> ParsePattern(std::wstring_view pattern, bool ignoreCase) {
  return Parser(pattern, ignoreCase).Run();
}

// Concat sums its children, Alternation takes its shortest branch, Repeat multiplies by its
// minimum, and every result is capped at kCap. For "a{3}b?" that is 3 + 0 = 3; for "(ab)*" it is
// 0.
int MinimumLength(const PatternNode& node) {
  constexpr int kCap = 1 << 20;
  switch (node.kind) {
    case NodeKind::Char:
    case NodeKind::Set:
      return 1;
    case NodeKind::Group:
      return MinimumLength(node.children.front());
    case NodeKind::Concat: {
      int total = 0;
      // Both terms are at most kCap, so their sum fits an int before the cap applies.
      for (const PatternNode& child : node.children) total = std::min(kCap, total + MinimumLength(child));
      return total;
    }
    case NodeKind::Alternation: {
      int shortest = kCap;
      for (const PatternNode& child : node.children) shortest = std::min(shortest, MinimumLength(child));
      return shortest;
    }
    case NodeKind::Repeat: {
      // A minimum up to kMaxBound times kCap exceeds an int, hence the long long product.
      long long total = static_cast<long long>(node.min) * MinimumLength(node.children.front());
      return static_cast<int>(std::min<long long>(kCap, total));
    }
    default:
      return 0;  // assertions, look-ahead, back-references, empty
  }
}

}  // namespace ex_regex
