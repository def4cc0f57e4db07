#include "Programma.h"
#include "Testi.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

// Every Italian text (2..889) has its English twin at +1000 and every English text its
// Italian one; nothing lies outside the two ranges; no number appears twice or out of order.
TEST(Testi, EveryTextHasItsTwin) {
    const QList<int> numeri = NumeriTesti();
    ASSERT_FALSE(numeri.isEmpty());
    for (qsizetype i = 1; i < numeri.size(); ++i)
        EXPECT_LT(numeri[i - 1], numeri[i]) << "table not strictly ascending at " << numeri[i];
    const QSet<int> tutti(numeri.begin(), numeri.end());
    for (int n : numeri) {
        const bool italiano = n >= 2 && n <= 889;
        const bool inglese = n >= 1002 && n <= 1889;
        EXPECT_TRUE(italiano || inglese) << n << " is outside both ranges";
        if (italiano) {
            EXPECT_TRUE(tutti.contains(n + 1000)) << n << " has no English twin";
        }
        if (inglese) {
            EXPECT_TRUE(tutti.contains(n - 1000)) << n << " has no Italian twin";
        }
        EXPECT_FALSE(TestoNumero(n).isEmpty()) << n << " is empty";
    }
}

}  // namespace
