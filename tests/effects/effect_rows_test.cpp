// The vector row loops of the effects give exactly the pixels of the plain loops, for random rows
// of every length around the vector widths, including transparent runs and channel extremes.
#include "platform/effect_rows.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

namespace rows = platform::effect_rows;

const rows::Channels k565{{11, 5, 0}, {31, 63, 31}, {11, 6, 0}};
const rows::Channels k555{{10, 5, 0}, {31, 31, 31}, {10, 5, 0}};
const rows::Channels k8888{{16, 8, 0}, {255, 255, 255}, {19, 11, 3}};

template <class P>
std::vector<P> random_row(std::mt19937& rng, int n, P mask) {
  std::vector<P> v(n);
  for (P& p : v) {
    const unsigned r = rng() % 10;
    // Transparent pixels, extremes and anything else.
    p = r < 3 ? 0 : r == 3 ? mask : static_cast<P>(rng() & mask);
  }
  return v;
}

// Runs f on copies of the destination with the vector loops on and off; both must agree.
template <class P, class F>
void same_both_ways(const std::vector<P>& s, const std::vector<P>& d, F&& f, const char* what) {
  std::vector<P> plain = d, vector = d;
  rows::use_vector_rows(false);
  f(s.data(), plain.data(), static_cast<int>(s.size()));
  rows::use_vector_rows(true);
  f(s.data(), vector.data(), static_cast<int>(s.size()));
  for (std::size_t i = 0; i < s.size(); ++i) {
    ASSERT_EQ(vector[i], plain[i]) << what << ", width " << s.size() << ", pixel " << i;
    if (s[i] == 0) {
      ASSERT_EQ(vector[i], d[i]) << what << ": a transparent pixel was written";
    }
  }
}

TEST(EffectRows, VectorLoopsEqualThePlainLoops) {
  std::mt19937 rng(5);
  // Weights the integer form carries exactly (0.125 .. 0.875 and the ends) and ones it does not.
  const float weights[][3] = {{0.5f, 0.5f, 0.5f},   {0.3f, 0.7f, 0.1f},
                              {1.0f, 0.0f, 0.999f}, {0.0001f, 0.33333f, 0.6666667f},
                              {0.4f, 0.25f, 0.8f},  {0.126f, 0.874f, 0.6f},
                              {1.0f, 1.0f, 0.0f},   {0.1f, 0.9f, 0.5f}};
  for (int n : {1, 7, 8, 9, 15, 16, 17, 31, 33, 96, 101}) {
    for (int round = 0; round < 20; ++round) {
      const auto s16 = random_row<std::uint16_t>(rng, n, 0xFFFF);
      const auto d16 = random_row<std::uint16_t>(rng, n, 0xFFFF);
      const auto s32 = random_row<std::uint32_t>(rng, n, 0xFFFFFF);
      const auto d32 = random_row<std::uint32_t>(rng, n, 0xFFFFFF);
      same_both_ways(
          s16, d16, [](auto s, auto d, int w) { rows::half_blend(s, d, w, 0x7BEF); }, "half 565");
      same_both_ways(
          s32, d32, [](auto s, auto d, int w) { rows::half_blend(s, d, w, 0x7F7F7F); },
          "half 8888");
      using Op = rows::ComponentOp;
      const int ks[][3] = {{0, 0, 0}, {31, 31, 31}, {15, 3, 27}};
      for (Op op : {Op::CrossFade, Op::AddLevel, Op::Darken, Op::Shadow, Op::Grey}) {
        for (const auto& k : ks) {
          same_both_ways(
              s16, d16, [&](auto s, auto d, int w) { rows::component_blend(s, d, w, k565, op, k); },
              "components 565");
          same_both_ways(
              s16, d16, [&](auto s, auto d, int w) { rows::component_blend(s, d, w, k555, op, k); },
              "components 555");
        }
      }
      for (const auto& a : weights) {
        // The integer form is taken for the weights it can carry.
        const float b0[3] = {1.0f - a[0], 1.0f - a[1], 1.0f - a[2]};
        const bool carried = a[0] >= 0.125f && a[0] <= 0.875f && a[1] >= 0.125f && a[1] <= 0.875f &&
                             a[2] >= 0.125f && a[2] <= 0.875f;
        if (carried) {
          EXPECT_TRUE(rows::prepare_weights(k565, a, b0).integer) << a[0];
        }
        const float b[3] = {1.0f - a[0], 1.0f - a[1], 1.0f - a[2]};
        const float none[3] = {0, 0, 0};
        same_both_ways(
            s16, d16,
            [&](auto s, auto d, int w) {
              rows::weighted_blend(s, d, w, k565, rows::prepare_weights(k565, a, b));
            },
            "alpha 565");
        same_both_ways(
            s16, d16,
            [&](auto s, auto d, int w) {
              rows::weighted_blend(s, d, w, k555, rows::prepare_weights(k555, a, none));
            },
            "brightness 555");
        same_both_ways(
            s32, d32,
            [&](auto s, auto d, int w) {
              rows::weighted_blend(s, d, w, k8888, rows::prepare_weights(k8888, a, b));
            },
            "alpha 8888");
      }
    }
  }
}

}  // namespace
