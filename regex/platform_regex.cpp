#include "regex/platform_regex.h"

#include "regex/dispatch_call.h"
#include "regex/replacement.h"

#include <utility>
#include <vector>

using ex_com::ComPtr;
using ex_com::UniqueVariant;

namespace ex_regex {
namespace {

struct PlatformMatch {
  int start = 0;
  std::wstring text;
  std::vector<std::optional<std::wstring>> groups;  // nullopt: did not take part
};

std::optional<long> ReadLong(IDispatch* object, const wchar_t* name) {
  std::optional<UniqueVariant> value = ex_com::GetMember(object, name);
  return value ? ex_com::VariantToLong(value->Get()) : std::nullopt;
}

ComPtr<IDispatch> ReadObject(IDispatch* object, const wchar_t* name) {
  std::optional<UniqueVariant> value = ex_com::GetMember(object, name);
  return value ? ex_com::VariantToDispatch(value->Get()) : ComPtr<IDispatch>();
}

// Creates and configures one engine object; empty when the engine is missing
// or refuses a property.
ComPtr<IDispatch> CreateEngine(std::wstring_view pattern, const RegexOptions& options, bool global) {
  ComPtr<IDispatch> engine = ex_com::CreateDispatchObject(L"VBScript.RegExp");
  if (!engine) return {};
  bool ok = ex_com::PutMember(engine.Get(), L"IgnoreCase", ex_com::VariantFromBool(options.ignoreCase).Get()) &&
            ex_com::PutMember(engine.Get(), L"Multiline", ex_com::VariantFromBool(options.multiLine).Get()) &&
            ex_com::PutMember(engine.Get(), L"Global", ex_com::VariantFromBool(global).Get());
  // The engine has no such property; the write fails quietly and "." keeps
  // refusing line breaks, as the object has always asked for.
  ex_com::PutMember(engine.Get(), L"Singleline", ex_com::VariantFromBool(true).Get());
  UniqueVariant patternValue = ex_com::VariantFromText(pattern);
  if (!ok || !ex_com::PutMember(engine.Get(), L"Pattern", patternValue.Get())) return {};
  return engine;
}

// engine."Execute"(subject); empty when the pattern is invalid.
ComPtr<IDispatch> RunExecute(IDispatch* engine, std::wstring_view subject) {
  UniqueVariant subjectValue = ex_com::VariantFromText(subject);
  VARIANT argument = subjectValue.Get();
  std::optional<UniqueVariant> result = ex_com::CallMethod(engine, L"Execute", &argument, 1);
  return result ? ex_com::VariantToDispatch(result->Get()) : ComPtr<IDispatch>();
}

// Copies one match out of the collection. `skip` leading units of the match
// belong to a prefix that the caller added to the pattern.
std::optional<PlatformMatch> ReadMatch(IDispatch* matches, long index, std::wstring_view subject,
                                       int offset, int skip) {
  std::optional<UniqueVariant> item = ex_com::GetIndexed(matches, L"Item", index);
  ComPtr<IDispatch> match = item ? ex_com::VariantToDispatch(item->Get()) : ComPtr<IDispatch>();
  std::optional<long> first = ReadLong(match.Get(), L"FirstIndex");
  std::optional<long> length = ReadLong(match.Get(), L"Length");
  if (!first || !length || *first < 0 || *length < skip) return std::nullopt;
  PlatformMatch result;
  result.start = offset + static_cast<int>(*first) + skip;
  size_t end = static_cast<size_t>(offset) + *first + *length;
  if (end > subject.size()) return std::nullopt;
  // The slice is exact where a NUL inside the match would cut "Value" short.
  result.text = std::wstring(subject.substr(result.start, end - result.start));
  ComPtr<IDispatch> groups = ReadObject(match.Get(), L"SubMatches");
  long count = groups ? ReadLong(groups.Get(), L"Count").value_or(0) : 0;
  for (long g = 0; g < count; ++g) {
    std::optional<UniqueVariant> value = ex_com::GetIndexed(groups.Get(), L"Item", g);
    if (!value) return std::nullopt;
    result.groups.push_back(ex_com::VariantToText(value->Get()));
  }
  return result;
}

class PlatformMatchSet final : public MatchSet {
 public:
  PlatformMatchSet(ComPtr<IDispatch> engine, std::wstring subject, std::vector<PlatformMatch> matches,
                   bool limited)
      : engine_(std::move(engine)), subject_(std::move(subject)), matches_(std::move(matches)), limited_(limited) {}

  int Count() const override { return static_cast<int>(matches_.size()); }

  int GroupCount(int matchIndex) const override {
    if (matchIndex < 0 || matchIndex >= Count()) return 0;
    return static_cast<int>(matches_[matchIndex].groups.size());
  }

  std::optional<MatchPiece> Match(int matchIndex) const override {
    if (matchIndex < 0 || matchIndex >= Count()) return std::nullopt;
    return MatchPiece{matches_[matchIndex].text, matches_[matchIndex].start};
  }

  std::optional<MatchPiece> Group(int matchIndex, int groupIndex) const override {
    if (groupIndex < 0 || groupIndex >= GroupCount(matchIndex)) return std::nullopt;
    const PlatformMatch& match = matches_[matchIndex];
    const std::optional<std::wstring>& text = match.groups[groupIndex];
    if (!text) return MatchPiece{};
    // The engine reports no group positions; the first occurrence of the text
    // at or after the match start is the best available answer.
    size_t found = subject_.find(*text, static_cast<size_t>(match.start));
    return MatchPiece{*text, found == std::wstring::npos ? match.start : static_cast<int>(found)};
  }

  std::optional<std::wstring> Replace(std::wstring_view replacement) const override {
    // A limited run replaces the matches it found, not the engine's all.
    if (limited_) return ExpandReplacement(subject_, *this, replacement);
    for (const PlatformMatch& match : matches_) {
      // The engine's own Replace would loop forever on this match.
      if (match.text.empty()) return ExpandReplacement(subject_, *this, replacement);
    }
    UniqueVariant arguments[2] = {ex_com::VariantFromText(subject_), ex_com::VariantFromText(replacement)};
    VARIANT raw[2] = {arguments[0].Get(), arguments[1].Get()};
    std::optional<UniqueVariant> result = ex_com::CallMethod(engine_.Get(), L"Replace", raw, 2);
    if (!result) return std::nullopt;
    return ex_com::VariantToText(result->Get()).value_or(std::wstring());
  }

  std::wstring Pattern() const override {
    std::optional<UniqueVariant> value = ex_com::GetMember(engine_.Get(), L"Pattern");
    if (!value) return {};
    return ex_com::VariantToText(value->Get()).value_or(std::wstring());
  }

 private:
  ComPtr<IDispatch> engine_;
  std::wstring subject_;
  std::vector<PlatformMatch> matches_;
  bool limited_ = false;
};

}  // namespace

std::shared_ptr<const MatchSet> ExecutePlatformRegex(std::wstring_view pattern,
                                                     std::wstring_view subject,
                                                     const RegexOptions& options,
                                                     bool mayMatchEmpty) {
  // A limit on the matches is kept by stepping one match at a time too.
  const bool limited = options.global && options.maxMatches > 0;
  bool engineLoops = options.global && !mayMatchEmpty && !limited;
  ComPtr<IDispatch> engine = CreateEngine(pattern, options, engineLoops);
  if (!engine) return nullptr;
  ComPtr<IDispatch> matches = RunExecute(engine.Get(), subject);
  if (!matches) return nullptr;

  std::vector<PlatformMatch> found;
  long count = ReadLong(matches.Get(), L"Count").value_or(0);
  for (long i = 0; i < count; ++i) {
    std::optional<PlatformMatch> match = ReadMatch(matches.Get(), i, subject, 0, 0);
    if (!match) return nullptr;
    found.push_back(std::move(*match));
  }

  if (options.global && !engineLoops && !found.empty()) {
    // One match at a time: the next search must start at `next`. The engine
    // has no start index, so it runs on the subject from the unit before
    // `next`, with a pattern that first consumes that unit; the pattern then
    // still sees its left neighbour for "^" (multi-line) and word boundaries.
    std::wstring stepPattern = L"[\\s\\S](?:" + std::wstring(pattern) + L")";
    ComPtr<IDispatch> stepEngine = CreateEngine(stepPattern, options, false);
    if (!stepEngine) return nullptr;
    for (;;) {
      if (limited && static_cast<int>(found.size()) >= options.maxMatches) break;
      const PlatformMatch& last = found.back();
      size_t next = static_cast<size_t>(last.start) + last.text.size() + (last.text.empty() ? 1 : 0);
      if (next > subject.size()) break;
      int offset = static_cast<int>(next) - 1;
      ComPtr<IDispatch> stepMatches = RunExecute(stepEngine.Get(), subject.substr(offset));
      if (!stepMatches) return nullptr;
      if (ReadLong(stepMatches.Get(), L"Count").value_or(0) < 1) break;
      std::optional<PlatformMatch> match = ReadMatch(stepMatches.Get(), 0, subject, offset, 1);
      if (!match) return nullptr;
      found.push_back(std::move(*match));
    }
    // Replace uses an engine whose own loop is global.
    engine = CreateEngine(pattern, options, true);
    if (!engine) return nullptr;
  }
  return std::make_shared<PlatformMatchSet>(std::move(engine), std::wstring(subject), std::move(found), limited);
}

}  // namespace ex_regex
