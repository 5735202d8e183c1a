// Square linear systems a·x = b, by LU decomposition with partial pivoting
// (Eigen's), in the scalar of the caller: double for the analysis, long
// double for the synthesis' extended precision. A matrix that is singular
// to its scalar (a zero pivot) has no solution rather than a made-up one.
#pragma once

#include <Eigen/Dense>
#include <optional>

namespace filtr {

template <typename Scalar>
using MatrixOf = Eigen::Matrix<Scalar, Eigen::Dynamic, Eigen::Dynamic>;
template <typename Scalar>
using VectorOf = Eigen::Matrix<Scalar, Eigen::Dynamic, 1>;

template <typename Scalar>
std::optional<VectorOf<Scalar>> SolveLinear(const MatrixOf<Scalar>& a, const VectorOf<Scalar>& b) {
  const Eigen::PartialPivLU<MatrixOf<Scalar>> lu(a);
  if ((lu.matrixLU().diagonal().array() == Scalar(0)).any())
    return std::nullopt;
  return VectorOf<Scalar>(lu.solve(b));
}

}  // namespace filtr
