#include "dialogue/parameter_form.hpp"

#include <gtest/gtest.h>

#include "base/cp866.hpp"
#include "kit_fixture.hpp"

namespace filtr {
namespace {

class ParameterFormTest : public KitTest {
 protected:
  // Runs the form with one entry per field read: a text to type before
  // Enter, or nullptr to accept the value shown.
  void RunForm(std::initializer_list<const char*> entries) {
    for (const char* entry : entries) {
      if (entry != nullptr)
        keys.Type(*Cp866FromUtf8(entry));
      keys.Add({kEnter});
    }
    RunParameterForm(kit, state);
    EXPECT_TRUE(keys.Empty()) << "the form read fewer fields than expected";
  }

  std::string Row(int row) const { return Utf8FromCp866(kit.screen().RowBytes(row)); }
  std::string Text(int row, int column, int length) const {
    return Utf8FromCp866(kit.screen().RowBytes(row).substr(column - 1, length));
  }

  DesignState state;
};

TEST_F(ParameterFormTest, LowPassFormAsShown) {
  RunForm({nullptr, nullptr, nullptr, nullptr});
  EXPECT_EQ(Text(8, 30, 47), "╒═════════════════ ПАРАМЕТРЫ ═════════════════╕");
  EXPECT_EQ(kit.screen().At(48, 8).attribute, 0x4E);
  EXPECT_EQ(kit.screen().At(58, 8).attribute, 0x4E);
  EXPECT_EQ(kit.screen().At(30, 8).attribute, 0x3F);
  EXPECT_EQ(Text(21, 30, 47).front(), '\xE2');  // a frame character, UTF-8 "╘"
  EXPECT_EQ(Text(10, 33, 38), "Число звеньев в фильтpе ?......    3  ");
  EXPECT_EQ(Text(12, 33, 42), "Частота сpеза, [ МГц ] ?....... 50.000000 ");
  EXPECT_EQ(Text(16, 33, 41), "Сопpотивление нагрузки, [ Ом ] ? 75.00   ");
  EXPECT_EQ(Text(19, 33, 39), "Добротность контуров ?.......... 50.00 ");
  for (int row : {13, 14, 17})
    EXPECT_EQ(Text(row, 31, 45), std::string(45, ' ')) << row;
  EXPECT_EQ(kit.screen().At(33, 10).attribute, 0x3F);
  EXPECT_EQ(kit.screen().At(68, 10).attribute, 0x38);
}

TEST_F(ParameterFormTest, FieldsFollowTheChoices) {
  state.filterKind = FilterKind::BandPassQuasiPolynomial;
  state.responseKind = ResponseKind::Chebyshev;
  state.termination = Termination::OneSided;
  RunForm({nullptr, "100", "105", "0.5", nullptr, "470", nullptr});
  EXPECT_EQ(Text(12, 33, 32), "Нижняя гpаница полосы, [МГц] ?  ");
  EXPECT_EQ(Text(13, 33, 32), "Верхняя гpаница полосы, [МГц] ? ");
  EXPECT_EQ(Text(14, 33, 32), "Неравномерность, [ dB ] ?...... ");
  EXPECT_EQ(Text(17, 33, 32), "Сопротивление источника,[ Ом ]? ");
  EXPECT_EQ(state.parameters.lowerEdgeMHz, 100);
  EXPECT_EQ(state.parameters.upperEdgeMHz, 105);
  EXPECT_EQ(state.parameters.rippleDb, 0.5);
  EXPECT_EQ(state.parameters.sourceOhms, 470);
  EXPECT_EQ(state.parameters.cutoffMHz, 50);  // not read, kept
}

TEST_F(ParameterFormTest, UnreadFieldsKeepTheirValues) {
  state.parameters.lowerEdgeMHz = 12;
  state.parameters.upperEdgeMHz = 34;
  state.parameters.rippleDb = 1.5;
  RunForm({"7", "250", nullptr, nullptr});
  EXPECT_EQ(state.parameters.sectionCount, 7);
  EXPECT_EQ(state.parameters.cutoffMHz, 250);
  EXPECT_EQ(state.parameters.lowerEdgeMHz, 12);
  EXPECT_EQ(state.parameters.upperEdgeMHz, 34);
  EXPECT_EQ(state.parameters.rippleDb, 1.5);
  EXPECT_EQ(state.parameters.sourceOhms, 1000);
}

TEST_F(ParameterFormTest, UpperEdgeMayNotLieBelowTheLowerEdgeJustAccepted) {
  state.filterKind = FilterKind::BandPassPolynomial;
  keys.Add({kEnter});                     // sections
  keys.Type("60"), keys.Add({kEnter});    // lower edge
  keys.Type("59.9"), keys.Add({kEnter});  // refused
  keys.Add({kEnter});                     // any key after the message
  keys.Add({Key::Of(Key::Kind::Backspace), Key::Of(Key::Kind::Backspace)});
  keys.Add({kEnter});  // "59" is still below 60: refused again
  keys.Add({kEnter});
  keys.Type("60"), keys.Add({kEnter});  // a character typed first replaces the text
  keys.Add({kEnter, kEnter});           // load and quality
  RunParameterForm(kit, state);
  EXPECT_TRUE(keys.Empty());
  EXPECT_EQ(state.parameters.lowerEdgeMHz, 60);
  EXPECT_EQ(state.parameters.upperEdgeMHz, 60);
}

TEST_F(ParameterFormTest, EscKeepsTheValueAndTheFormGoesOn) {
  keys.Type("12"), keys.Add({kEscape});   // sections
  keys.Type("999"), keys.Add({kEscape});  // cutoff
  keys.Add({kEnter, kEnter});
  RunParameterForm(kit, state);
  EXPECT_EQ(state.parameters.sectionCount, 3);
  EXPECT_EQ(state.parameters.cutoffMHz, 50);
  EXPECT_EQ(Text(10, 68, 3), "3  ");
}

TEST_F(ParameterFormTest, WindowOpensWithItsEffectAndShadow) {
  RunForm({nullptr, nullptr, nullptr, nullptr});
  EXPECT_TRUE(kit.settings.windowShadowOn);
  EXPECT_TRUE(kit.settings.windowExplodeOn);
  EXPECT_EQ(kit.screen().At(78, 12).attribute, 0x0B);  // shadow right of the window
  EXPECT_EQ(sleeper.total, std::chrono::milliseconds(15) * sleeper.sleeps);
  EXPECT_GT(sleeper.sleeps, 0);
  EXPECT_EQ(display.bells, 1);
  EXPECT_TRUE(kit.WindowRemoveTop());
}

}  // namespace
}  // namespace filtr
