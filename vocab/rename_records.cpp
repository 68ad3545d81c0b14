/*
 * Answers questions about a rule set by scanning its parsed tokens up to the first match, and
 * collects companion suffixes in their given order.
 */
#include "vocab/rename_records.h"

bool rename_ruleset_t::usesSequence() const {
  for (const rename_token_t& t : tokens)
    if (isSequenceToken(t.type)) return true;
  return false;
}

bool rename_ruleset_t::usesShotTime() const {
  for (const rename_token_t& t : tokens)
    if (isShotTimeToken(t.type)) return true;
  return false;
}

QStringList associatedSuffixes(const rename_source_t& source) {
  QStringList suffixes;
  for (const rename_assoc_t& a : source.associated)
    if (!a.suffix.isEmpty()) suffixes << a.suffix;
  return suffixes;
}
