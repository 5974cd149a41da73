/*
 * Bridges the worker's code page 936 text and the UTF-16 matcher. Run decodes the pattern and
 * subject, hands them to ExecuteRegex, and keeps the result in `matches` and the decoded
 * `subject`. Every query reads only those members: match and group numbers are turned from 1-based
 * into 0-based, texts are encoded back to code page 936, and UTF-16 positions become byte offsets
 * through ByteOffset. Before any Execute, or after a failed one, queries give empty text, 0 or -2.
 */
#include "regex/regex_object.h"

#include "regex/execute_regex.h"
#include "base/text_codec.h"
#include "web/text_helpers.h"

#include <new>

namespace {
// The position reported when there is no match or group to point at.
constexpr int kNotFound = -2;
}

RegexObject::RegexObject() = default;

RegexObject::~RegexObject() {
  matches.reset();
  subject.clear();
}

RegexObject::RegexObject(const RegexObject& other)
    : apartment(other.apartment), pattern(other.pattern), matches(other.matches), subject(other.subject) {}

// The apartment is not assigned, so each object keeps the COM initialisation of the thread that
// built it.
RegexObject& RegexObject::operator=(const RegexObject& other) {
  if (this != &other) {
    pattern = other.pattern;
    matches = other.matches;
    subject = other.subject;
  }
  return *this;
}

bool RegexObject::Execute(std::string_view patternText, std::string_view subjectText, bool caseSensitive,
                          bool multiLine, bool global, bool quoteToken) {
  ex_regex::RegexOptions options;
  options.ignoreCase = !caseSensitive;
  options.multiLine = multiLine;
  options.global = global;
  return Run(patternText, subjectText, quoteToken, options);
}

bool RegexObject::ExecuteAtMost(std::string_view patternText, std::string_view subjectText, int maxMatches) {
  ex_regex::RegexOptions options;
  // A negative limit counts as 0, so -3 means every match.
  options.maxMatches = maxMatches > 0 ? maxMatches : 0;
  return Run(patternText, subjectText, false, options);
}

bool RegexObject::Run(std::string_view patternText, std::string_view subjectText, bool quoteToken,
                      const ex_regex::RegexOptions& options) {
  // Results are cleared first, so a failed run never leaves the previous matches readable.
  matches.reset();
  subject.clear();
  try {
    std::string local(patternText);
    // The token is replaced in the code page 936 bytes, before decoding.
    if (quoteToken) local = ReplaceText(local, QuoteToken, "\"");
    std::wstring wide = DecodeCp936(local);
    // The engine keeps its pattern up to the first NUL.
    pattern = wide.substr(0, wide.find(L'\0'));
    subject = DecodeCp936(subjectText);
    matches = ex_regex::ExecuteRegex(*pattern, subject, options);
  } catch (const std::bad_alloc&) {
    matches.reset();
    subject.clear();
  }
  return matches != nullptr;
}

void RegexObject::NoOperation(int) {}

std::string RegexObject::GetPattern() const { return pattern ? WideToLocal(*pattern) : std::string(); }

std::string RegexObject::Replace(std::string_view replacement) const {
  if (!matches) return {};
  try {
    std::optional<std::wstring> replaced = matches->Replace(DecodeCp936(replacement));
    return replaced ? WideToLocal(*replaced) : std::string();
  } catch (const std::bad_alloc&) {
    return {};
  }
}

int RegexObject::MatchCount() const { return matches ? matches->Count() : 0; }

std::string RegexObject::GetMatchText(int matchIndex, int* position) const {
  std::optional<ex_regex::MatchPiece> match;
  if (matches) match = matches->Match(matchIndex - 1);
  if (position) *position = match ? ByteOffset(match->firstIndex) : kNotFound;
  return match ? WideToLocal(match->text) : std::string();
}

std::string RegexObject::GetSubMatchText(int matchIndex, int groupIndex, int* position) const {
  std::optional<ex_regex::MatchPiece> group;
  if (matches) group = matches->Group(matchIndex - 1, groupIndex - 1);
  if (position) *position = group ? ByteOffset(group->firstIndex) : kNotFound;
  return group ? WideToLocal(group->text) : std::string();
}

int RegexObject::SubMatchCount() const {
  // Reads the group count of the first match only.
  return matches && matches->Count() > 0 ? matches->GroupCount(0) : 0;
}

// The byte offset in the code page 936 subject of a UTF-16 index; -2 for a
// group that did not take part.
int RegexObject::ByteOffset(int firstIndex) const {
  // A negative index is a group that did not take part. Otherwise the prefix is encoded and its
  // bytes counted: in L"a中b", index 2 gives 1 + 2 = 3.
  if (firstIndex < 0 || static_cast<size_t>(firstIndex) > subject.size()) return kNotFound;
  return static_cast<int>(Cp936ByteCount(std::wstring_view(subject).substr(0, firstIndex)));
}
