#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Math.h"

namespace Engine {

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

struct GuiStyle {
    std::string name;                  // "box", "label", "button" or a custom name
    FontStyle fontStyle = FontStyle::Normal;
    int fontSize = 0;                  // 0: the default size
    Color textColor = Color::white();
    bool richText = true;
    bool wordWrap = false;

    static GuiStyle Box();
    static GuiStyle Label();
    static GuiStyle Button();
    static GuiStyle None();
};

struct GuiLayoutOptions {
    float minWidth = 0.0f;
    float minHeight = 0.0f;
    float width = 0.0f;                // 0: fit the content
    float height = 0.0f;
    bool expandWidth = false;
};

enum class GuiCommandKind { Box, Label, Button, BeginHorizontal, EndHorizontal, BeginVertical, EndVertical, Matrix };

// One recorded element of a GUI pass.
struct GuiCommand {
    GuiCommandKind kind = GuiCommandKind::Label;
    std::string text;
    GuiStyle style;
    GuiLayoutOptions options;
    int depth = 0;                     // group nesting at the element
};

// 2-D affine drawing transform (identity by default).
struct GuiMatrix {
    float m[6] = {1, 0, 0, 0, 1, 0};
    bool isIdentity() const { return m[0] == 1 && m[1] == 0 && m[2] == 0 && m[3] == 0 && m[4] == 1 && m[5] == 0; }
    static GuiMatrix identity() { return {}; }
};

// The immediate-mode GUI of debug overlays. Call it only from OnGUI, during
// the draw stage; each frame's pass is recorded (nothing is rendered yet) and
// can be read back until the next pass. Groups must be balanced; an unbalanced
// pass is closed and logged. Main thread only.
class Gui {
public:
    static void Box(std::string_view text, const GuiStyle& style = GuiStyle::Box(), const GuiLayoutOptions& options = {});
    static void Label(std::string_view text, const GuiStyle& style = GuiStyle::Label(), const GuiLayoutOptions& options = {});
    static bool Button(std::string_view text, const GuiStyle& style = GuiStyle::Button(), const GuiLayoutOptions& options = {});  // true in the pass after Click(text)
    static void BeginHorizontal(const GuiStyle& style = GuiStyle::None(), const GuiLayoutOptions& options = {});
    static void EndHorizontal();
    static void BeginVertical(const GuiStyle& style = GuiStyle::None(), const GuiLayoutOptions& options = {});
    static void EndVertical();
    static const GuiMatrix& matrix();
    static void SetMatrix(const GuiMatrix& matrix);
    static void ResetMatrix();                                              // back to identity

    static const std::vector<GuiCommand>& commands();                        // the latest pass
    static void Click(std::string_view text);                                // a button with this text reports a click in the next pass
    static std::vector<std::string> Texts(GuiCommandKind kind);              // texts of the latest pass's elements of one kind
};

} // namespace Engine
