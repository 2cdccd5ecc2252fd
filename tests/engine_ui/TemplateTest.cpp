// A screen written as a JSON template: every widget field loads, references bind, it works.
#include "UIFixture.h"

#include "engine/content/Template.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace wisp;

namespace {

// A reference is written as "@" followed by the path of names below the root, the same path that
// Find takes. Enums are written as numbers, and the test ties them to their names: alignment 4 is
// MiddleCenter, contentType 1 is Password, keyboardType 4 is NumberPad and imageType 3 is Filled.
// Several values are meant to be adjusted on loading, such as 4.4 on a whole-number slider and
// seven characters in a field limited to six.
const char* kScreen = R"({
  "name": "Settings",
  "components": [
    {"type": "RectTransform"},
    {"type": "Canvas", "sortingOrder": 2},
    {"type": "CanvasScaler", "uiScaleMode": 1, "referenceResolution": [1080, 2340], "matchWidthOrHeight": 0.69}
  ],
  "children": [
    {"name": "Volume",
     "components": [
       {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [1000, 100]},
       {"type": "Slider", "maxValue": 10, "wholeNumbers": true, "value": 4.4, "fillRect": "@Volume/Area/Fill",
        "interactable": true, "disabledColor": [0.5, 0.5, 0.5, 0.5]}],
     "children": [{"name": "Area",
                   "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                                   "sizeDelta": [0, 0]}],
                   "children": [{"name": "Fill", "components": [{"type": "RectTransform"},
                                                                 {"type": "Image", "color": [0, 1, 0, 1]}]}]}]},
    {"name": "Music",
     "components": [
       {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
        "anchoredPosition": [0, 200], "sizeDelta": [100, 100]},
       {"type": "Toggle", "isOn": false, "graphic": "@Music/Check"}],
     "children": [{"name": "Check",
                   "components": [{"type": "RectTransform"}, {"type": "Image", "raycastTarget": false}]}]},
    {"name": "Samples",
     "components": [
       {"type": "RectTransform", "anchoredPosition": [0, 300]},
       {"type": "Dropdown", "options": ["control", "a"], "value": 1, "captionText": "@Samples/Label",
        "itemHeight": 40}],
     "children": [{"name": "Label", "components": [{"type": "RectTransform"},
                                                   {"type": "Text", "fontSize": 30, "alignment": 4, "text": "x"}]}]},
    {"name": "Code",
     "components": [
       {"type": "RectTransform"},
       {"type": "InputField", "characterLimit": 6, "contentType": 1, "keyboardType": 4, "text": "1234567",
        "textComponent": "@Code/Text", "placeholder": "@Code/Hint"}],
     "children": [{"name": "Text", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
                  {"name": "Hint", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "code"}]}]},
    {"name": "Bar",
     "components": [{"type": "RectTransform"},
                    {"type": "Image", "imageType": 3, "fillMethod": 0, "fillOrigin": 1, "fillAmount": 0.25,
                     "fillClockwise": false, "preserveAspect": true, "sprite": null}]}
  ]
})";

// Loading goes through a real file, so the fixture writes the template to the temporary directory
// before a test and removes it afterwards.
class TemplateTest : public UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        // The process id in the name keeps test processes that run at the same time from
        // overwriting or deleting each other's file.
        file = std::filesystem::temp_directory_path() / ("wisp-ui-" + std::to_string(::getpid()) + ".template.json");
        // The stream is a temporary that is destroyed at the end of this statement, which flushes
        // and closes the file before the test opens it.
        std::ofstream(file) << kScreen;
    }
    // googletest also runs this after a failed ASSERT in the test body, so the file does not stay
    // behind.
    void TearDown() override { std::filesystem::remove(file); }
    std::filesystem::path file;
};

// Follows one screen through its life: load from the file, instantiate, compare the fields with
// the JSON, operate it with clicks, then copy it while it is live.
TEST_F(TemplateTest, ScreenLoadsFromContentAndResponds) {
    ContentErrors errors;
    auto screen = Template::FromFile(file, errors);
    // Reports the loading errors one by one, ahead of the ASSERT that would end the test without
    // saying why the template is missing.
    for (const ContentError& e : errors) ADD_FAILURE() << e.ToString();
    ASSERT_TRUE(screen);
    Entity* root = Instantiate(*screen);
    engine.Step();

    auto* c = root->GetComponent<Canvas>();
    EXPECT_EQ(c->sortingOrder, 2);
    EXPECT_FLOAT_EQ(root->GetComponent<CanvasScaler>()->matchWidthOrHeight, 0.69f);
    // The reference resolution equals the screen size, so both ratios are 1 and the match value
    // makes no difference. Template units are therefore pixels, which the click positions below
    // rely on.
    EXPECT_FLOAT_EQ(c->scaleFactor(), 1);

    auto* slider = root->Find("Volume")->GetComponent<Slider>();
    // 4.4 is rounded because wholeNumbers is set. The fill's right anchor follows the rounded
    // value: 4 / 10 = 0.4.
    EXPECT_FLOAT_EQ(slider->value(), 4);
    EXPECT_TRUE(slider->wholeNumbers());
    EXPECT_FLOAT_EQ(slider->disabledColor.a, 0.5f);
    // Checked with ASSERT since the next lines dereference it; an unbound reference would
    // otherwise crash the test.
    ASSERT_TRUE(slider->fillRect);
    EXPECT_EQ(&slider->fillRect->entity(), root->Find("Volume/Area/Fill"));
    EXPECT_FLOAT_EQ(slider->fillRect->anchorMax.x, 0.4f);

    auto* toggle = root->Find("Music")->GetComponent<Toggle>();
    EXPECT_FALSE(toggle->isOn());
    // The toggle loads switched off, so its check mark must already be transparent before anyone
    // clicks.
    EXPECT_FLOAT_EQ(toggle->graphic->renderAlpha(), 0);

    auto* dropdown = root->Find("Samples")->GetComponent<Dropdown>();
    EXPECT_EQ(dropdown->value(), 1);
    // The template's Text says "x"; the dropdown replaces that with options[1], the entry its
    // value selects.
    EXPECT_EQ(dropdown->captionText->text, "a");
    EXPECT_EQ(dropdown->captionText->alignment, TextAnchor::MiddleCenter);

    auto* field = root->Find("Code")->GetComponent<InputField>();
    EXPECT_EQ(field->contentType, InputContentType::Password);
    EXPECT_EQ(field->keyboardType, KeyboardType::NumberPad);
    // The seven characters of the template are cut to the characterLimit of 6.
    EXPECT_EQ(field->text().size(), 6u);

    auto* bar = root->Find("Bar")->GetComponent<Image>();
    EXPECT_EQ(bar->imageType, ImageType::Filled);
    EXPECT_EQ(bar->fillOrigin, 1);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.25f);
    EXPECT_FALSE(bar->fillClockwise);
    EXPECT_TRUE(bar->preserveAspect);

    // The toggle covers (0, 200) to (100, 300). Its check mark is no raycast target, so the press
    // reaches the toggle itself.
    Click(50, 250);
    EXPECT_TRUE(toggle->isOn());
    EXPECT_FLOAT_EQ(toggle->graphic->renderAlpha(), 1);
    // The slider starts at x = 0 and is 1000 wide: 700 / 1000 of the range 0 to 10 is 7.
    Click(700, 50);
    EXPECT_FLOAT_EQ(slider->value(), 7);

    // A copy of the live screen carries the same values and its own references.
    Entity* copy = Instantiate(*root);
    // The copy must hold 7, the value set by the click, and not the 4 from the template. Its
    // fillRect has to point into the copy's own tree; still pointing at the original, it would
    // make one slider move the other's fill.
    auto* copied = copy->Find("Volume")->GetComponent<Slider>();
    EXPECT_FLOAT_EQ(copied->value(), 7);
    EXPECT_EQ(&copied->fillRect->entity(), copy->Find("Volume/Area/Fill"));
}

} // namespace
