/*
 * Checks the edit box on its own, then a whole control layer wired to a real font and to a
 * presenter that records what it is handed. The fixture puts a label and an edit box on a panel
 * and a second edit box beside it, so input can be tried against each. Frames go in through
 * Present, the layer paints the visible controls over them, and the tests read pixels from the
 * recorded surface. Typed text, clicks and mouse moves also go in through the layer; their effect
 * is read back from the focus, the box texts and the callback counters.
 */
#include "platform/controls.h"

#include <gtest/gtest.h>

#include "platform/text.h"
#include "test_pictures.h"

namespace kelvaro {
namespace {

// Stands where the screen would be, at the end of the layer's output. It takes its own copy of
// each surface, so a test can look at the pixels after Present has returned.
struct Frames : Presenter {
  void Present(const Surface& s) override {
    ++count;
    last = s;
  }
  int count = 0;
  Surface last;
};

TEST(EditBoxTest, TypingStopsAtTheMaximumAndFiresChanges) {
  EditBox box;
  box.MaxLength = 9;
  int changes = 0;
  box.OnChange = [&] { ++changes; };
  // Twelve characters meet a limit of nine: the insert is cut, not refused, and counts as one
  // change however many characters went in.
  box.Insert("Player 12345");
  EXPECT_EQ(box.Text(), "Player 12");
  EXPECT_EQ(changes, 1);
  box.Insert("x");  // full: nothing happens
  EXPECT_EQ(changes, 1);
  // Backspace leaves the eight characters "Player 1", so "ü" is the ninth and just fits. A limit
  // counted in bytes would reach ten and turn it away.
  box.Key(ControlKey::Backspace);
  box.Insert("ü");  // one character, two bytes
  EXPECT_EQ(box.Text(), "Player 1ü");
  EXPECT_EQ(CharCount(box.Text()), 9u);
  // Home, End and Left only move the caret and fire nothing. Delete takes the "P", then Backspace
  // with the caret before "ü" takes the "1". With the first insert, the first Backspace and the
  // "ü" that makes five changes.
  box.Key(ControlKey::Home);
  box.Key(ControlKey::Delete);
  box.Key(ControlKey::End);
  box.Key(ControlKey::Left);
  box.Key(ControlKey::Backspace);
  EXPECT_EQ(box.Text(), "layer ü");
  EXPECT_EQ(changes, 5);
  box.SetText("layer ü");  // the same text: no change event
  EXPECT_EQ(changes, 5);
  box.SetText("A much longer text");
  EXPECT_EQ(box.Text(), "A much lo");
  EXPECT_EQ(changes, 6);
}

TEST(EditBoxTest, ControlCharactersAreDroppedAndDisabledBoxesTakeNothing) {
  EditBox box;
  // The letters around the dropped characters stay, so one bad character does not spoil a whole
  // insert. \x7F stands last because a hex escape swallows every hex digit that follows it.
  box.Insert("a\tb\nc\x7F");
  EXPECT_EQ(box.Text(), "abc");
  box.Enabled = false;
  box.Insert("d");
  EXPECT_FALSE(box.Key(ControlKey::Backspace));
  EXPECT_EQ(box.Text(), "abc");
  box.SetText("set");  // the program may still set it
  EXPECT_EQ(box.Text(), "set");
}

TEST(EditBoxTest, PasswordBoxShowsStarsAndEnterFires) {
  EditBox box;
  box.PasswordChar = '*';
  int enters = 0;
  box.OnEnter = [&] { ++enters; };
  // Six characters in seven bytes: six stars show that the mask counts characters.
  box.Insert("gehëim");
  EXPECT_EQ(box.Shown(), "******");
  EXPECT_EQ(box.Text(), "gehëim");
  EXPECT_TRUE(box.Key(ControlKey::Enter));
  EXPECT_EQ(enters, 1);
}

class LayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    layer.Screen = &frames;
    layer.Text = &text;
    background = test::ListOf(test::Solid(200, 100, 0x0000FF), false);
    panel = &layer.AddPanel();
    panel->Bounds = Bounds(100, 100, 200, 100);
    // The panel keeps a pointer into this list, so a test that replaces the list has to set
    // Background again.
    panel->Background = &background[0];
    panel->Visible = true;
    label = &layer.AddLabel(*panel);
    label->X = 110;
    label->Y = 110;
    label->Text = "save1.sav";
    label->Visible = true;
    label->OnClick = [this] { ++labelClicks; };
    panelBox = &layer.AddEditBox(panel);
    // Covers x 110 to 229 and y 160 to 180, inside the panel. The free box below covers x 400 to
    // 520 and y 300 to 320; the click points in the tests are chosen from these ranges.
    panelBox->Bounds = Bounds(110, 160, 120, 21);
    box = &layer.AddEditBox();
    box->Bounds = Bounds(400, 300, 121, 21);
    panel->OnMouseMove = [this] { ++panelMoves; };
  }

  // Text and frames stand before the layer, which points to both: members are destroyed in reverse
  // order, so they outlive it.
  TtfText text{GameFontPath(test::GameDir())};
  Frames frames;
  ControlLayer layer;
  ImageList background;
  Panel* panel = nullptr;
  TextLabel* label = nullptr;
  EditBox* panelBox = nullptr;
  EditBox* box = nullptr;
  int labelClicks = 0;
  int panelMoves = 0;
};

TEST_F(LayerTest, ControlsArePaintedOverEachFrameAndAgainOnTheirOwn) {
  Surface frame;
  frame.Fill(Rgb565(0, 255, 0));
  layer.Present(frame);
  ASSERT_EQ(frames.count, 1);
  EXPECT_EQ(frames.last.At(50, 50), Rgb565(0, 255, 0));    // the frame
  EXPECT_EQ(frames.last.At(295, 195), Rgb565(0, 0, 255));  // the panel's picture
  EXPECT_EQ(frames.last.At(402, 302), Rgb565(0, 0, 0));    // the box
  EXPECT_EQ(frame.At(402, 302), Rgb565(0, 255, 0));        // the frame itself untouched
  // Typing while no frame comes shows at once.
  layer.SetFocus(box);
  layer.TextInput("Ann");
  // The second picture came without a new frame: the layer kept the first one and painted the
  // controls over it again, so the green at (50, 50) is still there.
  EXPECT_EQ(frames.count, 2);
  EXPECT_EQ(frames.last.At(50, 50), Rgb565(0, 255, 0));
  // Counts white pixels in the first 40 columns of the box. The limit is loose so that the test
  // does not hang on exact letter shapes.
  int white = 0;
  for (int y = 300; y < 321; ++y)
    for (int x = 400; x < 440; ++x) white += frames.last.At(x, y) == Rgb565(255, 255, 255);
  EXPECT_GT(white, 10);
  // A hidden panel is not painted.
  panel->Visible = false;
  layer.Refresh();
  EXPECT_EQ(frames.last.At(295, 195), Rgb565(0, 255, 0));
}

TEST_F(LayerTest, WithNoControlShownFramesGoStraightOnUncopied) {
  // Hiding the panel is enough to hide its label and box too, though their own Visible stays true.
  panel->Visible = false;
  box->Visible = false;
  Surface frame;
  frame.Fill(Rgb565(0, 255, 0));
  layer.Present(frame);
  ASSERT_EQ(frames.count, 1);
  EXPECT_EQ(frames.last.Pixels(), frame.Pixels());
  EXPECT_FALSE(layer.HasFrame());
  // Shown again, the next frame is kept and composed.
  box->Visible = true;
  layer.Present(frame);
  EXPECT_TRUE(layer.HasFrame());
  EXPECT_EQ(frames.last.At(402, 302), Rgb565(0, 0, 0));
}

TEST_F(LayerTest, AKeyedPanelPictureShowsTheFrameThroughItsCorners) {
  // A rounded panel: its corner pixel in the key colour.
  Bitmap rounded = test::Solid(200, 100, 0x0000FF);
  test::Put(rounded, 0, 0, test::kKeyRgb);
  background = test::ListOf(rounded);
  background[0].TransparentColor = clFuchsia;
  // Assigning a new list replaced the items the panel pointed into, so the pointer is taken
  // afresh.
  panel->Background = &background[0];
  Surface frame;
  frame.Fill(Rgb565(0, 255, 0));
  layer.Present(frame);
  EXPECT_EQ(frames.last.At(100, 100), Rgb565(0, 255, 0));  // the frame, neither key nor black
  EXPECT_EQ(frames.last.At(101, 100), Rgb565(0, 0, 255));
  // Without a picture the panel is black.
  panel->Background = nullptr;
  layer.Refresh();
  EXPECT_EQ(frames.last.At(100, 100), Rgb565(0, 0, 0));
}

TEST_F(LayerTest, FocusMovesByClickAndTextGoesToTheFocusedBox) {
  EXPECT_FALSE(layer.TextInput("x"));  // nothing focused yet
  EXPECT_TRUE(layer.Click(410, 310));
  EXPECT_EQ(layer.Focus(), box);
  layer.TextInput("Bob");
  EXPECT_TRUE(layer.Click(115, 165));
  EXPECT_EQ(layer.Focus(), panelBox);
  layer.TextInput("game");
  EXPECT_EQ(box->Text(), "Bob");
  EXPECT_EQ(panelBox->Text(), "game");
  // A disabled box takes no focus; a box hidden with its panel loses it.
  box->Enabled = false;
  layer.Click(410, 310);
  EXPECT_EQ(layer.Focus(), panelBox);
  panel->Visible = false;
  // No call to the layer comes between hiding the panel and this check, so the focus must already
  // read as gone without a click or a repaint.
  EXPECT_EQ(layer.Focus(), nullptr);
  EXPECT_FALSE(layer.TextInput("more"));
  EXPECT_EQ(panelBox->Text(), "game");
  // A click on the surface is not the controls'.
  EXPECT_FALSE(layer.Click(10, 10));
  EXPECT_FALSE(layer.Click(150, 150));  // where the hidden panel was
}

TEST_F(LayerTest, LabelsClickAndTakeTheHoverColourUntilThePanelBackground) {
  // A label has only a position; its size comes from its text measured in the font. The width
  // check makes sure that a point two pixels in really lies on it.
  const Rect r = label->Bounds(&text);
  ASSERT_GT(r.Width(), 10);
  EXPECT_TRUE(layer.MouseMove(r.Left + 2, r.Top + 2));
  EXPECT_EQ(label->Color, clYellow);
  EXPECT_EQ(panelMoves, 0);
  // Inside the panel but right of and below its edit box. The panel's own move callback runs for
  // its bare background only, which is why it was still 0 over the label.
  EXPECT_TRUE(layer.MouseMove(290, 190));  // the panel's background
  EXPECT_EQ(label->Color, clWhite);
  EXPECT_EQ(panelMoves, 1);
  EXPECT_TRUE(layer.Click(r.Left + 2, r.Top + 2));
  EXPECT_EQ(labelClicks, 1);
  label->Visible = false;
  layer.Click(r.Left + 2, r.Top + 2);
  EXPECT_EQ(labelClicks, 1);
  EXPECT_FALSE(layer.MouseMove(700, 500));
}

TEST_F(LayerTest, ACoverHidesAndBlocksThePanelsChildren) {
  ImageList cover = test::ListOf(test::Solid(200, 100, 0x000000), false);
  panel->Cover = &cover[0];
  panel->CoverShown = true;
  const Rect r = label->Bounds(&text);
  // The click counts as handled, yet the label's callback does not run, so it reaches neither the
  // label nor the surface behind.
  EXPECT_TRUE(layer.Click(r.Left + 2, r.Top + 2));  // taken by the cover
  EXPECT_EQ(labelClicks, 0);
  layer.Click(115, 165);
  EXPECT_EQ(layer.Focus(), nullptr);
  EXPECT_TRUE(layer.Over(115, 165));
}

}  // namespace
}  // namespace kelvaro
