/*
 * Hashes the same fields that equality compares, folding each into the transform's own hash in a
 * fixed order, so equal keys give equal hashes.
 */
#include "quorvellis/pixel_transform_key.hpp"

#include <boost/functional/hash.hpp>

namespace corvane::quorvellis {

std::size_t hash_value(const pixel_transform_key& key) {
  std::size_t seed = hash_value(key.transform);
  boost::hash_combine(seed, key.alpha);
  boost::hash_combine(seed, key.flip_x);
  boost::hash_combine(seed, key.flip_y);
  boost::hash_combine(seed, key.rotate);
  for (std::int32_t factor : key.unit_factors) boost::hash_combine(seed, factor);
  return seed;
}

}  // namespace corvane::quorvellis
