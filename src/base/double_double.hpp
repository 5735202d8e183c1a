// Double-double arithmetic: a real number carried as the unevaluated sum of
// two doubles, hi + lo with |lo| ≤ ulp(hi)/2, about 106 significant bits in
// hardware arithmetic (a fifth of the cost of the compiler's software
// __float128). The operations are those of Joldes, Muller and Popescu,
// "Tight and rigorous error bounds for basic building blocks of double-word
// arithmetic", ACM TOMS 44 (2017), with u = 2^−53 their relative error
// bounds: a sum 3u² (their AccurateDWPlusDW), a product 7u² (DWTimesDW1), a
// quotient 15u² (DWDivDW2), each away from underflow and overflow.
//
// The exact product of two doubles is Dekker's: by the fused multiply-add
// where the compiler may use the instruction, by Veltkamp's split otherwise,
// so that the program runs on any x86-64 machine and gives the same bits with
// either.
#pragma once

#include <cmath>

namespace filtr {

class DoubleDouble {
 public:
  constexpr DoubleDouble() = default;
  constexpr DoubleDouble(double x) : hi_(x) {}  // NOLINT: a double is one exactly
  constexpr DoubleDouble(int x) : hi_(x) {}     // NOLINT
  // The long double rounded to the nearest pair (its 64 bits held exactly).
  constexpr DoubleDouble(long double x)  // NOLINT
      : hi_(static_cast<double>(x)), lo_(static_cast<double>(x - static_cast<long double>(hi_))) {}

  // The pair as it stands: |lo| must be at most half an ulp of hi.
  static constexpr DoubleDouble Pair(double hi, double lo) {
    DoubleDouble d;
    d.hi_ = hi;
    d.lo_ = lo;
    return d;
  }

  constexpr double hi() const { return hi_; }
  constexpr double lo() const { return lo_; }
  explicit constexpr operator double() const { return hi_; }
  explicit constexpr operator long double() const {
    return static_cast<long double>(hi_) + static_cast<long double>(lo_);
  }

  constexpr DoubleDouble operator-() const { return Pair(-hi_, -lo_); }
  DoubleDouble& operator+=(DoubleDouble b);
  DoubleDouble& operator-=(DoubleDouble b);
  DoubleDouble& operator*=(DoubleDouble b);
  DoubleDouble& operator/=(DoubleDouble b);

 private:
  double hi_ = 0;
  double lo_ = 0;
};

namespace double_double {

// s + e = a + b exactly (Knuth's TwoSum).
inline DoubleDouble TwoSum(double a, double b) {
  const double s = a + b;
  const double bb = s - a;
  return DoubleDouble::Pair(s, (a - (s - bb)) + (b - bb));
}

// s + e = a + b exactly when |a| ≥ |b| (Dekker's Fast2Sum).
inline DoubleDouble FastTwoSum(double a, double b) {
  const double s = a + b;
  return DoubleDouble::Pair(s, b - (s - a));
}

// Veltkamp's split: a = high + low, each half of a's 53 bits.
inline void Split(double a, double& high, double& low) {
  constexpr double kSplitter = 134217729.0;  // 2^27 + 1
  const double t = kSplitter * a;
  high = t - (t - a);
  low = a - high;
}

// p + e = a · b exactly.
inline DoubleDouble TwoProduct(double a, double b) {
  const double p = a * b;
#if defined(__FMA__)
  return DoubleDouble::Pair(p, __builtin_fma(a, b, -p));
#else
  double ah, al, bh, bl;
  Split(a, ah, al);
  Split(b, bh, bl);
  return DoubleDouble::Pair(p, ((ah * bh - p) + ah * bl + al * bh) + al * bl);
#endif
}

}  // namespace double_double

inline DoubleDouble operator+(DoubleDouble a, DoubleDouble b) {
  using double_double::FastTwoSum, double_double::TwoSum;
  const DoubleDouble s = TwoSum(a.hi(), b.hi());
  const DoubleDouble t = TwoSum(a.lo(), b.lo());
  const DoubleDouble v = FastTwoSum(s.hi(), s.lo() + t.hi());
  return FastTwoSum(v.hi(), t.lo() + v.lo());
}

inline DoubleDouble operator-(DoubleDouble a, DoubleDouble b) {
  return a + -b;
}

inline DoubleDouble operator*(DoubleDouble a, DoubleDouble b) {
  const DoubleDouble c = double_double::TwoProduct(a.hi(), b.hi());
  const double cross = a.hi() * b.lo() + a.lo() * b.hi();
  return double_double::FastTwoSum(c.hi(), c.lo() + cross);
}

inline DoubleDouble operator/(DoubleDouble a, DoubleDouble b) {
  const double th = a.hi() / b.hi();
  const DoubleDouble r = b * DoubleDouble(th);
  const double pi = a.hi() - r.hi();
  const double delta = pi + (a.lo() - r.lo());
  return double_double::FastTwoSum(th, delta / b.hi());
}

inline DoubleDouble& DoubleDouble::operator+=(DoubleDouble b) {
  return *this = *this + b;
}

inline DoubleDouble& DoubleDouble::operator-=(DoubleDouble b) {
  return *this = *this - b;
}

inline DoubleDouble& DoubleDouble::operator*=(DoubleDouble b) {
  return *this = *this * b;
}

inline DoubleDouble& DoubleDouble::operator/=(DoubleDouble b) {
  return *this = *this / b;
}

inline bool operator==(DoubleDouble a, DoubleDouble b) {
  return a.hi() == b.hi() && a.lo() == b.lo();
}

inline bool operator<(DoubleDouble a, DoubleDouble b) {
  return a.hi() < b.hi() || (a.hi() == b.hi() && a.lo() < b.lo());
}

inline bool operator>(DoubleDouble a, DoubleDouble b) {
  return b < a;
}

inline bool operator<=(DoubleDouble a, DoubleDouble b) {
  return !(b < a);
}

inline bool operator>=(DoubleDouble a, DoubleDouble b) {
  return !(a < b);
}

inline DoubleDouble Abs(DoubleDouble x) {
  return x.hi() < 0 ? -x : x;
}

// One Newton step from the double root, which doubles its digits; 0 for
// x ≤ 0.
inline DoubleDouble Sqrt(DoubleDouble x) {
  if (!(x.hi() > 0))
    return 0;
  const double s = std::sqrt(x.hi());
  const DoubleDouble r = x - double_double::TwoProduct(s, s);
  return double_double::FastTwoSum(s, r.hi() / (2 * s));
}

}  // namespace filtr
