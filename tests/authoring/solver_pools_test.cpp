#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "apps/authoring/solver_search.h"

namespace {

using authoring::search::PiecedPool;

// Lists around the piece boundaries come back whole; equal lists share a number, lists that
// differ in one value do not, even where they differ only past a piece's end or in length.
TEST(SolverPools, PiecedListsComeBackAsTheyWent) {
  PiecedPool<std::int32_t> pool;
  constexpr std::size_t kPiece = PiecedPool<std::int32_t>::kPiece;
  std::vector<std::vector<std::int32_t>> lists;
  for (const std::size_t length :
       {std::size_t{0}, std::size_t{1}, kPiece - 1, kPiece, kPiece + 1, 3 * kPiece + 5}) {
    std::vector<std::int32_t> list(length);
    for (std::size_t i = 0; i < length; ++i) {
      list[i] = static_cast<std::int32_t>(i * 7) - 3;
    }
    lists.push_back(list);
    if (length > 0) {
      list.back() += 1;
      lists.push_back(list);
    }
  }
  // Trailing zeros are values, not the filling of the last piece.
  lists.push_back({5, 0});
  lists.push_back({5});
  std::vector<std::uint32_t> ids;
  for (const auto& list : lists) {
    ids.push_back(pool.id(list));
  }
  for (std::size_t a = 0; a < lists.size(); ++a) {
    EXPECT_EQ(pool[ids[a]], lists[a]);
    EXPECT_EQ(pool.id(lists[a]), ids[a]);
    for (std::size_t b = a + 1; b < lists.size(); ++b) {
      EXPECT_NE(ids[a], ids[b]) << a << " " << b;
    }
  }
}

// A worker goes back to the pool it was forked with after each request: what came after is
// forgotten, what came before keeps its number and contents, and a list met again is numbered
// anew in its turn.
TEST(SolverPools, TruncatedPoolsForgetOnlyWhatCameAfter) {
  PiecedPool<std::uint16_t> pool;
  const std::vector<std::uint16_t> kept(40, 3);
  const std::uint32_t keptId = pool.id(kept);
  const auto size = pool.size();
  std::vector<std::uint16_t> later = kept;
  later[39] = 4;
  const std::uint32_t laterId = pool.id(later);
  pool.truncate(size);
  EXPECT_EQ(pool.size().lists, size.lists);
  EXPECT_EQ(pool.size().pieces, size.pieces);
  EXPECT_EQ(pool.id(kept), keptId);
  EXPECT_EQ(pool[keptId], kept);
  EXPECT_EQ(pool.id(later), laterId);
  EXPECT_EQ(pool[laterId], later);
}

}  // namespace
