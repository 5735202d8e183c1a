#include "analysis/fit_changes.hpp"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace filtr {

namespace {

// The singles whose best of each part go on to the pairs.
constexpr std::size_t kPairedSingles = 6;
// A change is one when it lowers the deviation by at least this.
constexpr Real kLeastGainDb = 0.01;

LadderNetwork Applied(LadderNetwork ladder, std::span<const PartEdit> edits) {
  for (LadderBranch& b : ladder.branches()) {
    for (LadderElement& e : b.elements()) {
      for (const PartEdit& edit : edits) {
        if (edit.kind == e.kind && edit.number == e.number)
          e.value = edit.value;
      }
    }
  }
  return ladder;
}

// How far an edit moves its part's value, in the logarithm.
Real Moved(const LadderNetwork& ladder, const PartEdit& edit) {
  for (const LadderBranch& b : ladder.branches()) {
    for (const LadderElement& e : b.elements()) {
      if (e.kind == edit.kind && e.number == edit.number)
        return std::abs(std::log(edit.value / e.value));
    }
  }
  return 0;
}

bool SamePart(const PartEdit& a, const PartEdit& b) {
  return a.kind == b.kind && a.number == b.number;
}

}  // namespace

ChangePlan PlanChanges(const ResponseDeviation& deviation, const LadderNetwork& fitted,
                       std::span<const PartEdit> edits, Real targetDb, std::size_t most) {
  ChangePlan plan{.builtDeviationDb = deviation.Of(fitted), .targetDb = targetDb, .changes = {}};
  std::vector<PartChange> singles;
  for (const PartEdit& edit : edits) {
    const Real d = deviation.Of(Applied(fitted, std::span(&edit, 1)));
    singles.push_back({.edits = {edit}, .deviationDb = d, .meets = d <= targetDb});
  }
  // The best single of each part: whole turns that meet the targets before
  // spreading them. The pairs are made of those of the best parts whether
  // or not they help alone: two parts off the opposite ways make up for
  // each other, and only both put back help.
  const auto rank = [](const PartChange& c) {
    const bool spread = c.edits.front().action == ChangeAction::Spread;
    return std::tuple(!c.meets, c.meets && spread, c.deviationDb);
  };
  std::stable_sort(singles.begin(), singles.end(),
                   [&](const PartChange& a, const PartChange& b) { return rank(a) < rank(b); });
  std::vector<PartChange> best;
  for (const PartChange& s : singles) {
    const bool seen = std::any_of(best.begin(), best.end(), [&](const PartChange& b) {
      return SamePart(b.edits.front(), s.edits.front());
    });
    if (!seen)
      best.push_back(s);
  }
  // The fewest changes: the singles that meet the targets; when none does,
  // the best singles and then the pairs, those that meet first.
  for (const PartChange& s : best) {
    if (s.meets && s.deviationDb < plan.builtDeviationDb - kLeastGainDb &&
        plan.changes.size() < most)
      plan.changes.push_back(s);
  }
  if (!plan.changes.empty())
    return plan;
  // The parts paired: those the change moves most, a part put back to its
  // value before one that is left as it is.
  std::vector<PartChange> paired = best;
  std::stable_sort(paired.begin(), paired.end(), [&](const PartChange& a, const PartChange& b) {
    return Moved(fitted, a.edits.front()) > Moved(fitted, b.edits.front());
  });
  paired.resize(std::min(paired.size(), kPairedSingles));
  std::vector<PartChange> pairs;
  for (std::size_t i = 0; i < paired.size(); ++i) {
    for (std::size_t j = i + 1; j < paired.size(); ++j) {
      const std::vector<PartEdit> both = {paired[i].edits.front(), paired[j].edits.front()};
      const Real d = deviation.Of(Applied(fitted, both));
      // A pair is worth its second change only when it does better than
      // either change alone, and than the ladder as built.
      if (d < std::min({paired[i].deviationDb, paired[j].deviationDb,
                        plan.builtDeviationDb - kLeastGainDb}))
        pairs.push_back({.edits = both, .deviationDb = d, .meets = d <= targetDb});
    }
  }
  std::stable_sort(pairs.begin(), pairs.end(), [](const PartChange& a, const PartChange& b) {
    return std::pair(!a.meets, a.deviationDb) < std::pair(!b.meets, b.deviationDb);
  });
  for (std::size_t i = 0; i < best.size() && plan.changes.size() < most / 2; ++i) {
    if (best[i].deviationDb < plan.builtDeviationDb - kLeastGainDb)
      plan.changes.push_back(best[i]);
  }
  for (std::size_t i = 0; i < pairs.size() && plan.changes.size() < most; ++i)
    plan.changes.push_back(pairs[i]);
  return plan;
}

}  // namespace filtr
