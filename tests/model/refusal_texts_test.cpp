#include "model/refusal_texts.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "base/cp866.hpp"

namespace filtr {
namespace {

// Each refusal's message names the value to correct (in UTF-8 here).
struct RefusalCase {
  DesignRefusal refusal;
  const char* names;
};

constexpr RefusalCase kCases[] = {
    {DesignRefusal::NoFilterKind, "вид фильтра"},
    {DesignRefusal::SectionCount, "Число звеньев"},
    {DesignRefusal::ZeroCutoff, "Частота среза"},
    {DesignRefusal::ZeroLowerEdge, "Нижняя граница"},
    {DesignRefusal::UpperNotAboveLower, "Верхняя граница"},
    {DesignRefusal::ZeroRipple, "Неравномерность"},
    {DesignRefusal::ZeroLoad, "нагрузки"},
    {DesignRefusal::ZeroSource, "источника"},
    {DesignRefusal::ZeroQuality, "Добротность"},
    {DesignRefusal::ValuesOutOfRange, "Значения элементов"},
};

TEST(RefusalTextsTest, EveryRefusalHasItsOwnMessageNamingTheValueToCorrect) {
  std::set<std::string> messages;
  for (const RefusalCase& c : kCases) {
    const std::string message = Utf8FromCp866(RefusalText(c.refusal));
    EXPECT_NE(message.find(c.names), std::string::npos) << message;
    messages.insert(message);
  }
  EXPECT_EQ(messages.size(), std::size(kCases));
}

}  // namespace
}  // namespace filtr
