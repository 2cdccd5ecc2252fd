// Widget values: notifications only on change, rounding, clamping, and their pointer behaviour.
#include "UIFixture.h"

#include "engine/input/OnScreenKeyboard.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

#include <limits>
#include <vector>

using namespace wisp;

namespace {

using WidgetTest = UIFixture;

// A new toggle is on, so setting true again is silent. SetIsOnWithoutNotify changes the value and
// the mark's alpha but skips the callback, which is why heard keeps its size there.
TEST_F(WidgetTest, ToggleNotifiesOnlyWhenTheValueChanges) {
    auto* toggle = Add<Toggle>("toggle", {0, 0}, {100, 100});
    auto* mark = Add<Image>("mark", {0, 0}, {100, 100}, &toggle->entity());
    toggle->graphic = mark;
    std::vector<bool> heard;
    toggle->onValueChanged.Add([&](bool on) { heard.push_back(on); });
    engine.Step();
    EXPECT_FLOAT_EQ(mark->renderAlpha(), 1);

    toggle->SetIsOn(true); // already on
    EXPECT_TRUE(heard.empty());
    toggle->SetIsOn(false);
    EXPECT_EQ(heard, std::vector<bool>{false});
    EXPECT_FLOAT_EQ(mark->renderAlpha(), 0);
    toggle->SetIsOnWithoutNotify(true);
    EXPECT_EQ(heard.size(), 1u);
    EXPECT_FLOAT_EQ(mark->renderAlpha(), 1);

    Click(50, 50); // a click on the mark counts for the toggle
    EXPECT_FALSE(toggle->isOn());
    EXPECT_EQ(heard, (std::vector<bool>{false, false}));
}

// A notification depends on the stored value after clamping, not on the call. Setting 4 twice is
// heard once, the silent 7 is not heard at all, and 25 arrives as 10.
TEST_F(WidgetTest, SliderNotifiesOnlyWhenTheValueChanges) {
    auto* slider = Add<Slider>("slider", {0, 0}, {1000, 50});
    slider->SetMaxValue(10);
    std::vector<float> heard;
    slider->onValueChanged.Add([&](float v) { heard.push_back(v); });
    slider->SetValue(0);
    EXPECT_TRUE(heard.empty());
    slider->SetValue(4);
    slider->SetValue(4);
    EXPECT_EQ(heard, std::vector<float>{4});
    slider->SetValueWithoutNotify(7);
    EXPECT_FLOAT_EQ(slider->value(), 7);
    slider->SetValue(25); // clamped to the maximum
    EXPECT_EQ(heard, (std::vector<float>{4, 10}));
    // The value was 10, so lowering the maximum pulls it down to 5 and listeners hear of it.
    slider->SetMaxValue(5); // re-clamps, and that is a change
    EXPECT_FLOAT_EQ(slider->value(), 5);
    EXPECT_EQ(heard.back(), 5);
    slider->SetMaxValue(8); // value still inside: no change
    EXPECT_EQ(heard.size(), 3u);
}

TEST_F(WidgetTest, WholeNumbersSliderRounds) {
    auto* slider = Add<Slider>("slider", {0, 0}, {1000, 50});
    slider->SetMaxValue(10);
    slider->SetValue(3.4f);
    // Switching the mode on rounds the value already held, 3.4 to 3, without waiting for the next
    // SetValue.
    slider->SetWholeNumbers(true);
    EXPECT_FLOAT_EQ(slider->value(), 3);
    struct Case {
        float in, out;
    };
    // Covers rounding up and down as well as both ends of the range: -2 is held at 0, and 12.2 at
    // the maximum of 10.
    for (Case c : {Case{3.6f, 4}, Case{0.49f, 0}, Case{9.5f, 10}, Case{-2, 0}, Case{12.2f, 10}}) {
        slider->SetValue(c.in);
        EXPECT_FLOAT_EQ(slider->value(), c.out) << c.in;
    }
}

TEST_F(WidgetTest, SliderFollowsThePointerAndDrivesItsParts) {
    auto* slider = Add<Slider>("slider", {40, 100}, {1000, 50});
    slider->SetMaxValue(10);
    Entity* area = Entity::Create("fillArea", &slider->entity());
    auto* areaRect = area->AddComponent<RectTransform>();
    // The area is stretched over the whole slider, so the fill's anchors inside it are fractions
    // of the slider's width.
    areaRect->anchorMin = {0, 0};
    areaRect->anchorMax = {1, 1};
    areaRect->sizeDelta = {0, 0};
    Entity* fill = Entity::Create("fill", area);
    auto* fillRect = fill->AddComponent<RectTransform>();
    fill->AddComponent<Image>();
    slider->fillRect = fillRect;

    // The slider begins at x = 40: (290 - 40) / 1000 = 0.25, times the range of 10 gives 2.5.
    InputSystem::InjectPointerDown(290, 120); // a quarter of the way
    engine.Step();
    EXPECT_FLOAT_EQ(slider->value(), 2.5f);
    EXPECT_FLOAT_EQ(fillRect->anchorMax.x, 0.25f);
    // The pressed slider keeps the pointer after it has left the rectangle, and the position is
    // clamped to the end of the range.
    InputSystem::InjectPointerMove(2000, 900); // dragging past the end, off the slider
    engine.Step();
    EXPECT_FLOAT_EQ(slider->value(), 10);
    InputSystem::InjectPointerUp(2000, 900);
    engine.Step();

    slider->direction = SliderDirection::RightToLeft;
    slider->SetWholeNumbers(true);
    // The same point now counts from the right: 1 - 0.25 = 0.75, so 7.5, rounded to 8. The fill
    // hangs on the right edge and covers 0.8 of the width, from 0.2 to 1.
    Click(290, 120);
    EXPECT_FLOAT_EQ(slider->value(), 8); // 7.5 rounded
    EXPECT_FLOAT_EQ(fillRect->anchorMin.x, 0.2f);
    EXPECT_FLOAT_EQ(fillRect->anchorMax.x, 1);
}

TEST_F(WidgetTest, DropdownChoosesFromItsOpenList) {
    auto* dropdown = Add<Dropdown>("dropdown", {100, 1000}, {400, 60});
    auto* caption = Add<Text>("caption", {100, 1000}, {400, 60}, &dropdown->entity());
    dropdown->captionText = caption;
    dropdown->SetOptions({"control", "a", "b"});
    EXPECT_EQ(caption->text, "control");
    std::vector<int> heard;
    dropdown->onValueChanged.Add([&](int v) { heard.push_back(v); });
    dropdown->SetValue(0);
    dropdown->SetValue(7); // clamped to the last option
    EXPECT_EQ(heard, std::vector<int>{2});
    EXPECT_EQ(dropdown->selectedText(), "b");
    // Puts the choice back to 0 without a notification, so that picking "b" from the list below is
    // a change again and is heard a second time.
    dropdown->SetValueWithoutNotify(0);

    Click(200, 1030);
    ASSERT_TRUE(dropdown->expanded());
    const std::vector<Rect>& rows = UISystem::Get().dropdownRows();
    ASSERT_EQ(rows.size(), 3u);
    // The list opens downwards from the dropdown's lower edge at y = 1000 in rows 60 high. The
    // third row therefore spans 820 to 880, where the click at 850 lands.
    EXPECT_EQ(rows[0], (Rect{{100, 940}, {500, 1000}}));
    // The list draws above everything else.
    const auto& items = UISystem::Get().BuildDrawList();
    // Items are drawn in list order, so the last one is on top; here it is the text of the last
    // row.
    EXPECT_EQ(items.back().text, "b");

    Click(200, 850); // the third row
    EXPECT_FALSE(dropdown->expanded());
    EXPECT_EQ(dropdown->value(), 2);
    EXPECT_EQ(caption->text, "b");
    EXPECT_EQ(heard, (std::vector<int>{2, 2}));

    Click(200, 1030);
    Click(900, 2000); // outside the list: closes it, chooses nothing, reaches nothing else
    EXPECT_FALSE(dropdown->expanded());
    EXPECT_EQ(heard.size(), 2u);
    // The shorter list no longer has index 2, so the value is clamped to the one option left.
    dropdown->SetOptions({"only"});
    EXPECT_EQ(dropdown->value(), 0);
}

// An input field with a text and a placeholder child, wired up by hand. changes and ends record
// the two notifications in order, so tests can compare the whole history and not just the final
// text.
class InputFieldTest : public UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        field = Add<InputField>("field", {0, 0}, {600, 80});
        label = Add<Text>("text", {0, 0}, {600, 80}, &field->entity());
        hint = Add<Text>("placeholder", {0, 0}, {600, 80}, &field->entity());
        hint->text = "Enter code";
        field->textComponent = label;
        field->placeholder = hint;
        field->onValueChanged.Add([this](const std::string& t) { changes.push_back(t); });
        field->onEndEdit.Add([this](const std::string& t) { ends.push_back(t); });
        engine.Step();
    }
    // Taps the field and returns the keyboard that opened. The pointer can be null when nothing
    // opens, so a test has to expect that or check it first.
    std::shared_ptr<OnScreenKeyboard> Open() {
        Click(10, 10);
        return InputSystem::Get().keyboard();
    }
    InputField* field = nullptr;
    Text* label = nullptr;
    Text* hint = nullptr;
    std::vector<std::string> changes, ends;
};

// What is typed reaches the field on the next Step. The first entry in changes comes from SetText,
// which notifies, and confirming reports the final text once through onEndEdit.
TEST_F(InputFieldTest, TypingAndConfirmingEditsTheText) {
    field->SetText("ab");
    auto kb = Open();
    ASSERT_TRUE(kb && kb->active());
    EXPECT_TRUE(field->isFocused());
    EXPECT_EQ(kb->text(), "ab");
    EXPECT_EQ(kb->request().placeholder, "Enter code");
    kb->Type("c");
    engine.Step();
    EXPECT_EQ(field->text(), "abc");
    EXPECT_EQ(label->text, "abc");
    kb->Confirm();
    engine.Step();
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(changes, (std::vector<std::string>{"ab", "abc"}));
    EXPECT_EQ(ends, std::vector<std::string>{"abc"});
}

TEST_F(InputFieldTest, CancelRestoresTheTextFromBeforeTheEdit) {
    // Set without notifying so that changes holds nothing but the edit itself.
    field->SetTextWithoutNotify("keep");
    auto kb = Open();
    kb->Backspace();
    engine.Step();
    EXPECT_EQ(field->text(), "kee");
    // Cancelling puts back the text from when the field was opened. That is heard as a change of
    // its own, and onEndEdit also fires, with the restored text.
    kb->Cancel();
    engine.Step();
    EXPECT_EQ(field->text(), "keep");
    EXPECT_EQ(changes, (std::vector<std::string>{"kee", "keep"}));
    EXPECT_EQ(ends, std::vector<std::string>{"keep"});
}

TEST_F(InputFieldTest, PasswordIsMaskedAndPlaceholderShowsWhileEmpty) {
    field->contentType = InputContentType::Password;
    field->characterLimit = 4;
    EXPECT_TRUE(hint->enabled());
    auto kb = Open();
    EXPECT_TRUE(kb->request().secure);
    // Typing and confirming are both handled in the one Step below. "secret" is cut to the four
    // allowed characters, which counts as a single change, and the label shows one star per
    // character.
    kb->Type("secret");
    kb->Confirm();
    engine.Step();
    EXPECT_EQ(field->text(), "secr");
    EXPECT_EQ(label->text, "****");
    EXPECT_FALSE(hint->enabled());
    field->SetText("secr");
    EXPECT_EQ(changes.size(), 1u); // setting the same text is no change
    // The colour goes to the text component, which is where it is drawn.
    field->SetTextColor({1, 0, 0, 1});
    EXPECT_EQ(label->color, (Color{1, 0, 0, 1}));
}

// Two separate reasons for a tap to do nothing: the field is not interactable, or the platform has
// no on-screen keyboard. In the second case the field must not take focus either, as no keyboard
// could end the edit.
TEST_F(InputFieldTest, NonInteractableFieldOpensNothing) {
    field->SetInteractable(false);
    Click(10, 10);
    EXPECT_EQ(InputSystem::Get().keyboard(), nullptr);
    field->SetInteractable(true);
    InputSystem::Get().SetKeyboardSupported(false);
    Click(10, 10);
    EXPECT_FALSE(field->isFocused());
}

TEST_F(WidgetTest, FilledImageReportsItsFill) {
    auto* image = Add<Image>("bar", {100, 100}, {500, 40});
    image->imageType = ImageType::Filled;
    image->fillMethod = FillMethod::Horizontal;
    // 0.4 of the 500 width is 200, so the visible part ends at x = 300 while rect keeps the full
    // size.
    image->SetFillAmount(0.4f);
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.4f);
    const auto& items = UISystem::Get().BuildDrawList();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_FLOAT_EQ(items[0].fillAmount, 0.4f);
    EXPECT_EQ(items[0].rect, (Rect{{100, 100}, {600, 140}}));
    EXPECT_EQ(items[0].visibleRect, (Rect{{100, 100}, {300, 140}}));
    // Origin 1 fills from the right: 600 - 200 = 400. The vertical fill with origin 0 then grows
    // from the bottom, 0.4 * 40 = 16, up to y = 116.
    image->fillOrigin = 1;
    EXPECT_EQ(image->FilledRect(items[0].rect), (Rect{{400, 100}, {600, 140}}));
    image->fillMethod = FillMethod::Vertical;
    image->fillOrigin = 0;
    EXPECT_EQ(image->FilledRect(items[0].rect), (Rect{{100, 100}, {600, 116}}));
    // NaN fails both comparisons below, so these checks also demand that it is replaced by a real
    // number; a clamp that lets NaN pass would not do.
    for (float bad : {1.5f, -0.2f, std::numeric_limits<float>::quiet_NaN()}) {
        image->SetFillAmount(bad);
        EXPECT_GE(image->fillAmount(), 0) << bad;
        EXPECT_LE(image->fillAmount(), 1) << bad;
    }
}

// The tint is multiplied into the image's colour when the draw list is built, and image->color
// itself stays untouched. That is why the last check finds the original colour again after the
// release.
TEST_F(WidgetTest, WidgetStateTintsItsGraphic) {
    auto* button = Add<Button>("button", {0, 0}, {100, 100});
    auto* image = button->entity().AddComponent<Image>();
    image->color = {1, 0.5f, 1, 1};
    button->SetInteractable(false);
    EXPECT_EQ(UISystem::Get().BuildDrawList().at(0).color, image->color * button->disabledColor);
    button->SetInteractable(true);
    InputSystem::InjectPointerDown(50, 50);
    engine.Step();
    EXPECT_EQ(UISystem::Get().BuildDrawList().at(0).color, image->color * button->pressedColor);
    InputSystem::InjectPointerUp(50, 50);
    engine.Step();
    EXPECT_EQ(UISystem::Get().BuildDrawList().at(0).color, image->color);
}

} // namespace
