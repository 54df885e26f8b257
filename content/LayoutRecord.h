// Content records from which the object factories build display objects and scroll views.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace medplay {

// Text colour of a text record, each component 0..255.
struct RecordColor {
    int R = 0;
    int G = 0;
    int B = 0;
};

// One named sequence of a sprite sheet; frames are numbered from 1.
struct SpriteSequence {
    std::string name;
    int start = 1;
    int count = 1;
    int timeMs = 0;
    int loopCount = 0;  // 0 repeats without end
};

// One display object as data. Positions and sizes are content units (768 x 1136 area).
// Members are ordered for designated initialisers, most common first:
//   {.IMG = "Images/GUI/button_play.png", .W = 200, .H = 200, .X = 376, .Y = 738,
//    .NAME = "menuplay", .CLICKABLE = true}
// An empty string or an empty optional means the field is absent. The factories never
// change a record, so one record may be built any number of times.
struct LayoutRecord {
    std::string IMG;  // picture path in the resource folder; becomes the object's `file`
    std::optional<double> W;
    std::optional<double> H;
    std::optional<double> X;  // places the reference point
    std::optional<double> Y;
    std::string NAME;  // becomes the object's `name`
    bool CLICKABLE = false;
    std::optional<int> VALUE;  // copied to the object's `value` by the screens, not the factories
    std::optional<int> page;   // tray page of a tool record, 1-based
    std::string REF_POINT;     // "LEFT", "RIGHT", "TOP", "BOTTOM"; anything else is the centre
    std::optional<double> XSCALE;
    std::optional<double> ROTATION;  // degrees
    std::optional<double> ANIM_SPEED;

    // Frame animation: frames FILE_NAME + n + FILE_TYPE for n = 1..MAX_FRAME.
    std::string FILE_NAME;
    std::string FILE_TYPE;
    std::optional<int> MAX_FRAME;

    // Text.
    std::string TEXT;
    std::string FONT_TYPE;
    std::optional<double> FONT_SIZE;  // also the label size of a button
    bool WRAP = false;
    std::optional<double> WRAP_X;
    std::optional<RecordColor> COLOR;

    // Push button: X and Y give its left and top edge.
    std::string IMGDEF;
    std::string IMGOVR;
    std::string LABEL;
    std::string FONT;
    std::optional<double> LABEL_OFFSET_Y;

    // Sprite sheet held in IMG.
    std::optional<double> WHOLE_WIDTH;
    std::optional<double> WHOLE_HEIGHT;
    std::optional<int> NUM_FRAME;
    std::optional<double> PIECE_WIDTH;
    std::optional<double> PIECE_HEIGHT;
    std::vector<SpriteSequence> SEQUENCE;

    // Numbers a scene keeps beside a record (offsets, sensor sizes); the factories ignore them.
    std::map<std::string, double> EXTRA;
};

// Settings of a scroll view of the interface controls. The scroll listener is not data:
// the view's owner attaches it in code.
struct ScrollViewRecord {
    double TOP = 0;
    double LEFT = 0;
    double W = 0;
    double H = 0;
    std::optional<double> FRICTION;
    bool HORIZONTAL_SCROLL_DISABLE = false;
    bool VERTICAL_SCROLL_DISABLE = false;
    bool HIDEBG = false;
    bool HIDE_SCROLLBAR = false;
    std::optional<double> BOTTOM_PADDING;
    std::optional<double> RIGHT_PADDING;
    std::optional<double> SCROLLWIDTH;
    // Carried by every record and always 0; no view is given a content height from it.
    std::optional<double> SCROLLHEIGHT;
    std::string MASK_FILE;
};

}  // namespace medplay
